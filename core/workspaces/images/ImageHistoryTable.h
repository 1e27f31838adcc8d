#pragma once

// The columns of an image's salon-entry history: the texts of the header and of each entry's row,
// and the column widths. Every width but the salon's comes from fixed texts measured in the
// system font; the salon column takes what the available width leaves, at least 220 points, and
// the table scrolls sideways when it is narrower than that.

#include <QList>
#include <QString>
#include <QStringList>

#include "workspaces/RecordTableColumnWidth.h"

class AppNavigationState;
class EntryModel;
class ImageModel;

class ImageHistoryTable
{
public:
    enum Column { closingDate, salon, country, entryClass, score, status, type, columnCount };

    static constexpr double countryWidth = 190;
    static constexpr double minimumSalonWidth = 220;
    static constexpr double cellSpacing = 12;

    explicit ImageHistoryTable(const RecordTableTextMeasurer &measure = systemFontTextMeasurer());

    // The widths of every column but the salon's, plus the six gaps: F.
    double fixedWidth() const { return m_fixedWidth; }
    // The table's width for an available width W: the larger of W and F + 220.
    double tableWidth(double availableWidth) const;
    // The salon column for an available width: the larger of T − F and 220.
    double salonWidth(double availableWidth) const;
    // The seven widths, the salon's for the available width.
    QList<double> columnWidths(double availableWidth) const;

    // The seven header texts, or the seven cell texts of an entry.
    static QStringList historyCells(bool isHeader, const EntryModel *entry = nullptr);
    // Whether a column's cells use monospaced digits, and its alignment (centred for the score).
    static bool usesMonospacedDigits(Column column) { return column == closingDate || column == score; }
    static bool isCentred(Column column) { return column == score; }

    // Opens the first of the image's entries with the identifier in its salon, through the
    // navigation state; false (nothing happens) when there is no such entry or it has no salon.
    static bool openSalonEntry(const ImageModel &image, const QString &entryID, AppNavigationState &navigation);

private:
    QList<double> m_fixed;
    double m_fixedWidth = 0;
};
