#include "models/EntryStatusLookup.h"

#include <QHash>

std::optional<EntryStatus> entryStatusFromRawValue(const QString &text)
{
    // Entries loaded from the file share one string per stored text: the text looked up last is
    // recognised by its data without being hashed again. It is held here, so its data cannot be
    // freed and reused for another text while it is remembered.
    thread_local QString lastText;
    thread_local std::optional<EntryStatus> lastStatus;
    if (!lastText.isNull() && text.constData() == lastText.constData() && text.size() == lastText.size())
        return lastStatus;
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
    lastStatus = found != exact.cend() ? std::optional(*found) : fromRawValue<EntryStatus>(text);
    lastText = text;
    return lastStatus;
}
