// Test entry point. The tests assume one set of surroundings, whatever the shell that starts them
// sets: the London time zone, a neutral C locale with British number and date formats, the
// offscreen platform unless another is asked for (with the screen VELORINE_TEST_SCREEN describes,
// when set), Qt's own look, and data, settings and cache folders of their own (so that no test
// reads or writes the user's real ones). Then it creates the Qt application object the tests
// need, unless the run only lists tests (CTest lists them with no display and no application).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Programs that draw photographs name the decoder built beside them; the others have none.
#ifdef VELORINE_THUMBNAILER_BUILT
#include "photographs/ThumbnailDecoderProcess.h"
#endif

#ifdef VELORINE_UI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// The zone and the locale are set before anything reads them; the child processes the tests start
// (the application, the crash child, LibreOffice) inherit them.
void setZoneAndLocale()
{
    setenv("TZ", "Europe/London", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
}

// Settings of the desktop that change how widgets look and measure.
void setPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        qunsetenv(name);
}

// A run asked for by VELORINE_TEST_SCREEN ("1400x900@128dpi", "1366x768@1.5x") has the offscreen
// platform show one screen of that many pixels, with the fonts at that many dots per inch
// (QT_FONT_DPI) or everything scaled by that factor (QT_SCALE_FACTOR), as the desktop sets them.
bool setScreen(const QTemporaryDir &scratch)
{
    const QString asked = qEnvironmentVariable("VELORINE_TEST_SCREEN");
    if (asked.isEmpty())
        return true;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)(?:@(\\d+(?:\\.\\d+)?)(dpi|x))?$")).match(asked);
    if (!match.hasMatch())
        return false;
    const QString path = QDir(scratch.path()).filePath(QStringLiteral("screen.json"));
    QFile configuration(path);
    if (!configuration.open(QIODevice::WriteOnly))
        return false;
    configuration.write(QStringLiteral("{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, "
                                       "\"width\": %1, \"height\": %2}]}\n")
                            .arg(match.captured(1), match.captured(2))
                            .toUtf8());
    configuration.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    if (match.captured(4) == QLatin1String("dpi"))
        qputenv("QT_FONT_DPI", match.captured(3).toLatin1());
    else if (match.captured(4) == QLatin1String("x"))
        qputenv("QT_SCALE_FACTOR", match.captured(3).toLatin1());
    return true;
}

// Points the XDG data, settings, cache and runtime folders into the given scratch folder.
bool setScratchFolders(const QTemporaryDir &scratch)
{
    if (!scratch.isValid())
        return false;
    const QDir root(scratch.path());
    for (const char *name : {"data", "config", "cache", "runtime"}) {
        if (!root.mkdir(QString::fromLatin1(name)))
            return false;
    }
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toUtf8());
    return true;
}

// The sanitizer settings of the test runs: leaks are not reported (Qt keeps some memory to the
// end by design), and undefined behaviour stops the test with a stack trace. ASAN_OPTIONS and
// UBSAN_OPTIONS, when set, still come first; the child processes that the tests start are given
// the same settings.
constexpr char addressSanitizerOptions[] = "detect_leaks=0:abort_on_error=0";
constexpr char undefinedSanitizerOptions[] = "print_stacktrace=1:halt_on_error=1";

void setSanitizerOptions()
{
    setenv("ASAN_OPTIONS", addressSanitizerOptions, 0);
    setenv("UBSAN_OPTIONS", undefinedSanitizerOptions, 0);
}

// The status of a run in which nothing failed and at least one test was skipped; CTest is told
// that it means "skipped" (tests/support/SuiteTests.cmake).
constexpr int skippedExitCode = 77;

} // namespace

#ifdef __SANITIZE_ADDRESS__
extern "C" const char *__asan_default_options()
{
    return addressSanitizerOptions;
}

extern "C" const char *__ubsan_default_options()
{
    return undefinedSanitizerOptions;
}
#endif

int main(int argc, char **argv)
{
    setZoneAndLocale();
    setSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    setPlatform();
#ifdef VELORINE_THUMBNAILER_BUILT
    ThumbnailDecoderProcess::useProgramWhereBuilt(QStringLiteral(VELORINE_THUMBNAILER_BUILT));
#endif
    const QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/velorine-tests-XXXXXX"));
    if (!setScratchFolders(scratch)) {
        std::fprintf(stderr, "Cannot make the scratch folders in %s\n", qPrintable(QDir::tempPath()));
        return EXIT_FAILURE;
    }
    if (!setScreen(scratch)) {
        std::fprintf(stderr, "VELORINE_TEST_SCREEN is not WIDTHxHEIGHT[@Ndpi|@Nx]\n");
        return EXIT_FAILURE;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Velorine"));
    const int result = RUN_ALL_TESTS();
    // A run in which nothing failed but a test did not run (skipped for want of a tool, a
    // typeface or the superuser) ends with the status CTest reports as skipped, never as passed.
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return skippedExitCode;
    return result;
}
