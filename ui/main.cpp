#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

#include "app/VelorineApplication.h"

int main(int argc, char *argv[])
{
    // The system's font configuration is read the first time a text is measured, on the main
    // thread and before the first window can be drawn: it is read here, on a thread of its own,
    // while the application connects to the display and opens the store. Fontconfig shares what
    // it read with the later calls; one that comes first reads it again itself.
    std::jthread fontConfiguration;
    try {
        fontConfiguration = std::jthread([] { FcInit(); });
    } catch (const std::system_error &) {
    }
    QApplication app(argc, argv);
    VelorineApplication velorine;
    if (!velorine.start())
        return velorine.exitCode();
    return QApplication::exec();
}
