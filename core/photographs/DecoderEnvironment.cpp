#include "photographs/DecoderEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

namespace DecoderEnvironment {

namespace {

// Passed as the application has them, when it has them.
constexpr const char *passed[] = {
    "QT_PLUGIN_PATH", "QT_QPA_FONTDIR",
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT",
    "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
    "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE",
    "LD_LIBRARY_PATH",
};

// The user's own folders, with the defaults the XDG base directories give them under the home
// folder: fontconfig finds the user's typefaces, configuration and caches there.
constexpr struct {
    const char *name;
    const char *underHome;
} userFolders[] = {
    {"XDG_DATA_HOME", "/.local/share"},
    {"XDG_CONFIG_HOME", "/.config"},
    {"XDG_CACHE_HOME", "/.cache"},
};

} // namespace

QProcessEnvironment forDecoder(const QProcessEnvironment &application, const QString &runtimeFolder,
                               qint64 parentPid, bool restart)
{
    QProcessEnvironment decoder;
    for (const char *name : passed) {
        const QString key = QString::fromLatin1(name);
        if (application.contains(key))
            decoder.insert(key, application.value(key));
    }
    const QString home = application.value(QStringLiteral("HOME"));
    for (const auto &folder : userFolders) {
        const QString key = QString::fromLatin1(folder.name);
        // A relative folder is not one, as the XDG base directories have it.
        const QString given = application.value(key);
        if (given.startsWith(QLatin1Char('/')))
            decoder.insert(key, given);
        else if (home.startsWith(QLatin1Char('/')))
            decoder.insert(key, home + QLatin1String(folder.underHome));
    }
    // Qt warns, and picks a locale of its own, when the locale's encoding is not UTF-8.
    if (!decoder.contains(QStringLiteral("LC_ALL")) && !decoder.contains(QStringLiteral("LC_CTYPE")) &&
        !decoder.contains(QStringLiteral("LANG")))
        decoder.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    decoder.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!runtimeFolder.isEmpty())
        decoder.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    decoder.insert(QString::fromLatin1(parentVariable), QString::number(parentPid));
    if (restart)
        decoder.insert(QString::fromLatin1(restartVariable), QStringLiteral("1"));
    return decoder;
}

QString runtimeFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/velorine-decoder-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace DecoderEnvironment
