// The first-paint benchmark's reference: an empty QMainWindow of the size given, shown as the
// application shows its own. A program of its own that links Qt's widgets alone, so that its
// start carries no library that the application's start loads and a plain Qt program does not.

#include <QApplication>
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
    window.show();
    return QApplication::exec();
}
