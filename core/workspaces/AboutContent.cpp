/*
 * Builds the About window's version line from build values, using fixed defaults for a missing or
 * non-text value, and turns texts into link destinations; the mail and contribution helpers both
 * end in linkDestination.
 */
#include "workspaces/AboutContent.h"

#include "platform/BuildInfo.h"

namespace AboutContent {

namespace {

QString textOr(const QVariant &value, const QString &fallback)
{
    // Only a real string counts, and nothing is converted: a build number held as the integer 42
    // gives "1", not "42".
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

QString versionText(const QVariant &shortVersion, const QVariant &buildNumber)
{
    return QStringLiteral("Version %1 (%2)")
        .arg(textOr(shortVersion, QStringLiteral("1.0")), textOr(buildNumber, QStringLiteral("1")));
}

QString versionText()
{
    return versionText(BuildInfo::shortVersion(), BuildInfo::buildNumber());
}

std::optional<QUrl> linkDestination(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> supportMailDestination(const QString &email)
{
    return linkDestination(QStringLiteral("mailto:") + email);
}

std::optional<QUrl> contributionDestination(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return linkDestination(text);
}

} // namespace AboutContent
