// Test entry point: creates the Qt application object the tests need, unless the run only lists
// tests (CTest lists them with no display and no application).
#include <gtest/gtest.h>

#include <QLocale>
#include <cstring>
#include <memory>

#ifdef VELORINE_UI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Velorine"));
    return RUN_ALL_TESTS();
}
