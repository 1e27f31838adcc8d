#include "models/EntryStatusLookup.h"

#include <QHash>
#include <array>

std::optional<EntryStatus> entryStatusFromRawValue(const QString &text)
{
    // Entries loaded from the file share one string per stored text: the texts looked up last
    // (a store holds a few results, met in any order) are recognised by their data without being
    // hashed again. They are held here, so their data cannot be freed and reused for another text
    // while they are remembered.
    struct Recent {
        QString text;
        std::optional<EntryStatus> status;
    };
    thread_local std::array<Recent, 16> recent;
    thread_local std::size_t next = 0;
    for (const Recent &known : recent) {
        if (!known.text.isNull() && text.constData() == known.text.constData() && text.size() == known.text.size())
            return known.status;
    }
    // The first case of each raw value, as fromRawValue's search finds it.
    static const QHash<QString, EntryStatus> exact = [] {
        QHash<QString, EntryStatus> table;
        for (const EntryStatus status : allCases<EntryStatus>()) {
            if (!table.contains(rawValue(status)))
                table.insert(rawValue(status), status);
        }
        return table;
    }();
    const auto found = exact.constFind(text);
    const std::optional<EntryStatus> status = found != exact.cend() ? std::optional(*found) : fromRawValue<EntryStatus>(text);
    recent[next] = Recent{text, status};
    next = (next + 1) % recent.size();
    return status;
}
