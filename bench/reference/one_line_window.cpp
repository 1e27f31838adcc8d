// The first-paint benchmark's floor: a QMainWindow of the size given with one line of text, shown
// as the application shows its own, in a program linked against every library the application
// links beyond Qt's widgets (nothing of them is called; the build keeps them needed). It is what
// any program like the application takes before it opens a store or makes a widget of its own:
// loading those libraries and drawing its first text.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    const int width = argc > 2 ? std::atoi(argv[1]) : 0;
    const int height = argc > 2 ? std::atoi(argv[2]) : 0;
    if (width > 0 && height > 0)
        window.resize(width, height);
    auto *label = new QLabel(QStringLiteral("No salon selected"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}
