#pragma once

// What the About window shows that is not plain layout: the version line and the link rules.

#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

namespace AboutContent {

// The addresses the application gives the About window. The contribution address is empty until
// there is a page to send contributions to.
inline const QString supportEmail = QStringLiteral("support@velorine.example");
inline const QString websiteURL = QStringLiteral("https://velorine.example");
inline const QString websiteDisplayName = QStringLiteral("velorine.example");
inline const QString supportContributionURL;

// "Version <short> (<build>)"; a value that is absent or not a text gives "1.0" and "1".
QString versionText(const QVariant &shortVersion, const QVariant &buildNumber);
// The version line of the running build.
QString versionText();

// The destination of a link row: the parsed address, or none when the text is not a valid
// absolute URL (the row then shows its text as plain text).
std::optional<QUrl> linkDestination(const QString &text);
// The support row's destination: "mailto:" followed by the address exactly as given.
std::optional<QUrl> supportMailDestination(const QString &email);
// The contribution button's destination: none for an empty text (never parsed) or an invalid one.
std::optional<QUrl> contributionDestination(const QString &text);

} // namespace AboutContent
