/*
 * Words the confirmation shown before FIAP or IAAP patronage is turned off while entries still
 * hold its results. The title names the patronage, and the message counts and lists those entries.
 */
#include "workspaces/salons/PatronageRemovalRequest.h"

#include <QStringList>

// Any value other than fiap gives "IAAP", the enum's only other value.
QString rawValue(ResultPatronage patronage)
{
    return patronage == ResultPatronage::fiap ? QStringLiteral("FIAP") : QStringLiteral("IAAP");
}

QString PatronageRemovalRequest::title() const
{
    return QStringLiteral("Remove ") + rawValue(patronage) + QStringLiteral(" Patronage?");
}

QString PatronageRemovalRequest::message() const
{
    const qsizetype count = entries.size();
    // The wording follows the count: 1 gives "1 FIAP-specific result." and "this result", while 2
    // gives "results" and "these results".
    QString text = QStringLiteral("This salon contains ") + QString::number(count) + u' ' + rawValue(patronage)
        + QStringLiteral("-specific result") + (count == 1 ? QString() : QStringLiteral("s")) + u'.';
    text += QStringLiteral("\n\nRemoving the patronage will reset ")
        + (count == 1 ? QStringLiteral("this result") : QStringLiteral("these results"))
        + QStringLiteral(" to Pending and clear any score:\n\n");
    QStringList lines;
    for (const PatronageEntryResult &entry : entries)
        lines.append(QStringLiteral("\u2022 ") + entry.displayTitle + QStringLiteral(" \u2014 ") + entry.statusValue);
    text += lines.join(u'\n');
    text += QStringLiteral("\n\nThe salon will then show as incomplete until the results are entered again.");
    return text;
}
