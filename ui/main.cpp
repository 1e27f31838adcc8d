#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velorine"));
    QApplication::setApplicationVersion(QStringLiteral(VELORINE_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velorine"));
    window.resize(1400, 760);
    window.show();
    return QApplication::exec();
}
