/*
 * Makes the Qt application, starts it, and runs its event loop unless starting fails.
 */
#include <QApplication>

#include "app/VelorineApplication.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VelorineApplication velorine;
    if (!velorine.start())
        return velorine.exitCode();
    return QApplication::exec();
}
