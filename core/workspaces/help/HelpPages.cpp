#include "workspaces/help/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "workspaces/help/HelpPageReader.h"

// The help content is compiled into the core library; a static library's resources are
// registered by calling their initialiser, which must happen outside any namespace.
static void registerHelpResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace HelpPages {

namespace {

// A page is a few kilobytes; anything far larger is not one of ours.
constexpr qint64 maximumPageSize = 1 << 20;

} // namespace

std::optional<HelpPage> bundledPage(const QString &resourcePath, HelpPageError *error)
{
    registerHelpResources();
    // Named by folder and file, as "quick-start/importing", so that the two windows' pages differ.
    const QFileInfo info(resourcePath);
    const QString name = info.dir().dirName() + u'/' + info.completeBaseName();
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumPageSize) {
        if (error)
            *error = HelpPageError::notFound(name);
        return std::nullopt;
    }
    return HelpPageReader::read(name, file.readAll(), error);
}

std::optional<HelpPage> helpPage(HelpTopic topic, HelpPageError *error)
{
    return bundledPage(QStringLiteral(":/help/pages/%1.json").arg(HelpTopics::caseName(topic)), error);
}

std::optional<HelpPage> quickStartPage(QuickStartTopic topic, HelpPageError *error)
{
    return bundledPage(QStringLiteral(":/help/quick-start/%1.json").arg(QuickStartTopics::caseName(topic)), error);
}

} // namespace HelpPages
