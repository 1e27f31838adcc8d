/*
 * Holds the nine required headings as one list, built on first use and then shared by every
 * caller.
 */
#include "import/ImportSourceRow.h"

const QStringList &pixorooRequiredHeadings()
{
    static const QStringList headings = {
        QStringLiteral("Patronage"), QStringLiteral("SalonName"), QStringLiteral("SectionName"),
        QStringLiteral("ImageName"), QStringLiteral("Accepted"),  QStringLiteral("Award"),
        QStringLiteral("AccScore"),  QStringLiteral("Score"),     QStringLiteral("Distinction"),
    };
    return headings;
}
