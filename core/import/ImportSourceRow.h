#pragma once

// One kept worksheet row of a Pixoroo/FIAP workbook, as read: its own row number and the cell
// texts under the nine required headings, exactly as read (untrimmed).

#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>

// The nine headings a Pixoroo/FIAP workbook must hold, in this order.
enum class PixorooHeading { patronage, salonName, sectionName, imageName, accepted, award, accScore, score, distinction };

inline constexpr int pixorooHeadingCount = 9;

// "Patronage", "SalonName", "SectionName", "ImageName", "Accepted", "Award", "AccScore", "Score",
// "Distinction".
const QStringList &pixorooRequiredHeadings();

struct ImportSourceRow {
    QUuid id;
    // The worksheet's own row number (1-based).
    quint64 rowNumber = 0;
    // The cell text under each heading, indexed by PixorooHeading; "" for a missing cell.
    std::array<QString, pixorooHeadingCount> rawValues;

    const QString &value(PixorooHeading heading) const { return rawValues[size_t(heading)]; }
    QString &value(PixorooHeading heading) { return rawValues[size_t(heading)]; }
};
