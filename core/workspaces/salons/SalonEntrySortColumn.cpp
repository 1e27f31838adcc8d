/*
 * Maps the six columns of the entries table to stored texts and headings, keeps the chosen sort
 * column and direction in user defaults, and orders entry rows. precedes compares two rows on the
 * spot. sortEntryRows first builds collation keys once per row, then passes their comparisons to
 * the same precedesBy rule. toggleSort reads the stored column before writing, so one click either
 * restarts a new column ascending or flips the current one.
 */
#include "workspaces/salons/SalonEntrySortColumn.h"

#include <QCollatorSortKey>
#include <vector>

#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/SalonsSettings.h"
#include "workspaces/salons/SalonEntryRow.h"

// These texts are what currentSortColumn matches against the stored setting; renaming one makes an
// existing preference fall back to the Image column.
QString rawValue(SalonEntrySortColumn column)
{
    switch (column) {
    case SalonEntrySortColumn::image:
        return QStringLiteral("image");
    case SalonEntrySortColumn::entryClass:
        return QStringLiteral("entryClass");
    case SalonEntrySortColumn::psaDivision:
        return QStringLiteral("psaDivision");
    case SalonEntrySortColumn::score:
        return QStringLiteral("score");
    case SalonEntrySortColumn::status:
        return QStringLiteral("status");
    case SalonEntrySortColumn::imageType:
        return QStringLiteral("imageType");
    }
    // Reached only with a value outside the enumerators; the empty text it gives matches no stored
    // column.
    return {};
}

template <> const QList<SalonEntrySortColumn> &allCases<SalonEntrySortColumn>()
{
    // currentSortColumn scans this list in this order, so it must hold each enumerator exactly
    // once.
    static const QList<SalonEntrySortColumn> cases{SalonEntrySortColumn::image,      SalonEntrySortColumn::entryClass,
                                                   SalonEntrySortColumn::psaDivision, SalonEntrySortColumn::score,
                                                   SalonEntrySortColumn::status,     SalonEntrySortColumn::imageType};
    return cases;
}

QString heading(SalonEntrySortColumn column)
{
    switch (column) {
    case SalonEntrySortColumn::image:
        return QStringLiteral("Image");
    case SalonEntrySortColumn::entryClass:
        return QStringLiteral("Class");
    case SalonEntrySortColumn::psaDivision:
        return QStringLiteral("PSA Division");
    case SalonEntrySortColumn::score:
        return QStringLiteral("Score");
    case SalonEntrySortColumn::status:
        return QStringLiteral("Status");
    case SalonEntrySortColumn::imageType:
        return QStringLiteral("Type");
    }
    return {};
}

QString sortHelpText(SalonEntrySortColumn column, SalonEntrySortColumn current)
{
    if (column == current)
        return QStringLiteral("Click to reverse sort order");
    return QStringLiteral("Sort by ") + heading(column);
}

SalonEntrySortColumn currentSortColumn(const UserDefaults &defaults)
{
    const QString stored = SalonsSettings::salonEntriesSortColumn.read(defaults);
    for (SalonEntrySortColumn column : allCases<SalonEntrySortColumn>()) {
        if (rawValue(column) == stored)
            return column;
    }
    return SalonEntrySortColumn::image;
}

bool currentSortAscending(const UserDefaults &defaults)
{
    return SalonsSettings::salonEntriesSortAscending.read(defaults);
}

void toggleSort(UserDefaults &defaults, SalonEntrySortColumn column)
{
    // currentSortColumn reads an unknown stored text as image, so a click on Image then reverses
    // the stored direction instead of restarting ascending.
    if (currentSortColumn(defaults) != column) {
        SalonsSettings::salonEntriesSortColumn.write(defaults, rawValue(column));
        SalonsSettings::salonEntriesSortAscending.write(defaults, true);
    } else {
        SalonsSettings::salonEntriesSortAscending.write(defaults, !currentSortAscending(defaults));
    }
}

namespace {

// Returns a reference into the row, so the row must outlive its use. Image and Score fall through
// to the title; for Score the key is never compared.
const QString &textKey(SalonEntrySortColumn column, const SalonEntryRow &row)
{
    switch (column) {
    case SalonEntrySortColumn::entryClass:
        return row.classText;
    case SalonEntrySortColumn::psaDivision:
        return row.divisionText;
    case SalonEntrySortColumn::status:
        return row.statusText;
    case SalonEntrySortColumn::imageType:
        return row.typeText;
    case SalonEntrySortColumn::image:
    case SalonEntrySortColumn::score:
        break;
    }
    return row.title;
}

// The ordering over already computed comparisons: keyOrder and titleOrder are negative, zero or
// positive as a's key (title) sorts before, with or after b's.
bool precedesBy(SalonEntrySortColumn column, const std::optional<qint64> &aScore, const std::optional<qint64> &bScore,
                int keyOrder, int titleOrder, bool ascending)
{
    // Example: scores 12 and 15, ascending: aFirst is true, so a precedes b; descending returns
    // false and 15 goes first. An absent a against a present b gives aFirst true, so the absent
    // score goes last when descending.
    if (column == SalonEntrySortColumn::score) {
        if (aScore == bScore) {
            // Equal scores with equal titles give false both ways, which keeps the ordering
            // strict, so such rows stay in their incoming order.
            if (titleOrder == 0)
                return false;
            return (titleOrder < 0) == ascending;
        }
        // An absent score comes before every present one, explicitly: it is not a number.
        const bool aFirst = !aScore || (bScore && *aScore < *bScore);
        return aFirst == ascending;
    }
    // Example, text column descending, keys equal, titles "Bay" and "Arch": titleOrder is
    // positive, so false, and "Arch" comes first in either direction.
    if (keyOrder != 0)
        return (keyOrder < 0) == ascending;
    return titleOrder < 0;
}

} // namespace

bool precedes(SalonEntrySortColumn column, const SalonEntryRow &a, const SalonEntryRow &b, bool ascending)
{
    // The Score column never reads keyOrder, so the text comparison is skipped there.
    const int keyOrder = column == SalonEntrySortColumn::score
        ? 0
        : TextServices::localizedCaseInsensitiveCompare(textKey(column, a), textKey(column, b));
    const int titleOrder = TextServices::localizedCaseInsensitiveCompare(a.title, b.title);
    return precedesBy(column, a.score, b.score, keyOrder, titleOrder, ascending);
}

void sortEntryRows(QList<SalonEntryRow> &rows, SalonEntrySortColumn column, bool ascending)
{
    // The index points back into rows, so rows are moved once, after the sort, not at each swap.
    struct Keyed {
        qsizetype index;
        QCollatorSortKey key;
        QCollatorSortKey title;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(rows.size()));
    // The Image column's key is the title, and the Score column compares numbers: their rows need
    // one collation key only.
    const bool titleIsKey = column == SalonEntrySortColumn::image || column == SalonEntrySortColumn::score;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SalonEntryRow &row = rows.at(i);
        QCollatorSortKey title = TextServices::localizedCaseInsensitiveSortKey(row.title);
        // When the title is the key, the title's key is copied instead of collating the same text
        // twice.
        QCollatorSortKey key = titleIsKey ? title : TextServices::localizedCaseInsensitiveSortKey(textKey(column, row));
        keyed.push_back({i, std::move(key), std::move(title)});
    }
    stableSortInPlace(keyed, [&](const Keyed &a, const Keyed &b) {
        const SalonEntryRow &rowA = rows.at(a.index);
        const SalonEntryRow &rowB = rows.at(b.index);
        // The titles are collated only when the scores are equal, the only case in which
        // precedesBy reads titleOrder; otherwise 0 is passed unread.
        if (column == SalonEntrySortColumn::score)
            return precedesBy(column, rowA.score, rowB.score, 0,
                              rowA.score == rowB.score ? a.title.compare(b.title) : 0, ascending);
        const int keyOrder = a.key.compare(b.key);
        // The title comparison runs only on a key tie, where it decides the order.
        return precedesBy(column, rowA.score, rowB.score, keyOrder, keyOrder == 0 ? a.title.compare(b.title) : 0,
                          ascending);
    });
    QList<SalonEntryRow> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in keyed, so every row is moved out exactly once; the moved-from list
    // is then replaced whole.
    for (const Keyed &item : keyed)
        sorted.append(std::move(rows[item.index]));
    rows = std::move(sorted);
}
