#pragma once

// One row of a salon's entries table: the entry and the texts its cells show.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "store/RecordStore.h"
#include "workspaces/RecordTableColumnWidth.h"

class EntryModel;
class ImageModel;
class ModelContext;

struct SalonEntryRow {
    EntryModel *entry = nullptr;
    // The master image whose photograph the row shows: the entry's, or for an entry of a new or
    // duplicated salon, the stored image it will refer to.
    const ImageModel *image = nullptr;
    QString id;
    // The display title (Image column).
    QString title;
    // The class as tables show it.
    QString classText;
    // The PSA division code, or an em dash.
    QString divisionText;
    std::optional<qint64> score;
    // The result's raw value; a text that names no result reads as "Pending".
    QString statusText;
    // "Pr" for a print, "PI" otherwise.
    QString typeText;

    // The row of an entry; a result reset held by an unsaved edit shows as "Pending" without a
    // score.
    static SalonEntryRow of(EntryModel &entry, bool resultReset = false);
    // The rows of a salon's entries, in relationship order, with the given resets.
    static QList<SalonEntryRow> rowsOf(const QList<EntryModel *> &entries, const QSet<QString> &resetEntryIDs = {});
};

// The widths the five short columns of the entries table prefer, measured over every entry of the
// store so that they stay the same from salon to salon while the table has room.
struct SalonEntryColumnWidths {
    double entryClass = 0;
    double psaDivision = 0;
    double score = 0;
    double status = 0;
    double imageType = 0;

    // The heading's width and the widest cell text of each column, plus 24, capped at 190, 190,
    // 90, 170 and 100 points. Each distinct text is measured once.
    static SalonEntryColumnWidths fitted(const QList<EntryModel *> &allEntries,
                                         const RecordTableTextMeasurer &measure = systemFontTextMeasurer());
    // The same over the distinct values of the entries' fields.
    static SalonEntryColumnWidths fitted(const StoredEntryFieldValues &values,
                                         const RecordTableTextMeasurer &measure = systemFontTextMeasurer());
    // The same over every entry of the context, read from the file while some entries are
    // unread.
    static SalonEntryColumnWidths fitted(const ModelContext &context,
                                         const RecordTableTextMeasurer &measure = systemFontTextMeasurer());
};

