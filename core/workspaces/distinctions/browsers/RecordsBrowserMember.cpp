/*
 * Supplies each federation's records-browser configuration and the texts the browser shows. Each
 * of the five kinds gets one member, built once into a static table indexed by the kind's integer
 * value, holding the title, count nouns, empty-state texts, symbol name, columns, two widths, the
 * settings key for the selected image and two flags. The text builders read a member's nouns, and
 * recordsHistoryCells switches on its kind to give one row of texts per entry in the same order as
 * that kind's columns.
 */
#include "workspaces/distinctions/browsers/RecordsBrowserMember.h"

#include "engines/IAAPEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"

namespace {

// Positional aggregate initialization, so each list's order must match the field order of
// RecordsBrowserMember.
RecordsBrowserMember makeMember(RecordsBrowserKind kind)
{
    // Only the salon column sets its second field; the others take the defaults.
    const RecordsBrowserColumn salon{QStringLiteral("Salon"), true};
    const RecordsBrowserColumn date{QStringLiteral("Date")};
    const RecordsBrowserColumn status{QStringLiteral("Status")};
    const QString qualifyingResult = QStringLiteral(" qualifying result");
    switch (kind) {
    case RecordsBrowserKind::psa:
        return {kind, QStringLiteral("PSA Records"), qualifyingResult, QStringLiteral(" PSA result"),
                QStringLiteral(" qualifying PSA result"), QStringLiteral("No Qualifying PSA Records"),
                QStringLiteral("star"), QStringLiteral("Accepted entries with a valid PSA Star Path will appear here."),
                {salon, {QStringLiteral("Star Path")}, date, status}, 330, 255,
                DistinctionsSettings::psaSelectedImageID, false, true};
    case RecordsBrowserKind::gpu:
        return {kind, QStringLiteral("GPU Records"), qualifyingResult, QStringLiteral(" GPU result"),
                QStringLiteral(" qualifying GPU result"), QStringLiteral("No Qualifying GPU Records"),
                QStringLiteral("crown"), QStringLiteral("Accepted GPU-eligible records will appear here."),
                {salon, {QStringLiteral("Credit")}, date, status}, 330, 255,
                DistinctionsSettings::gpuSelectedImageID, false, true};
    case RecordsBrowserKind::iaap:
        return {kind, QStringLiteral("IAAP Records"), qualifyingResult, QStringLiteral(" IAAP result"),
                QStringLiteral(" qualifying IAAP result"), QStringLiteral("No Qualifying IAAP Records"),
                QStringLiteral("rosette"),
                QStringLiteral("Accepted entries from IAAP-patronised salons with an IAAP event type will appear here."),
                {salon, {QStringLiteral("Event Type")}, date, status, {QStringLiteral("Points")}}, 180, 120,
                DistinctionsSettings::iaapSelectedImageID, false, true};
    case RecordsBrowserKind::ukicpg:
        return {kind, QStringLiteral("UKICPG Records"), qualifyingResult, QStringLiteral(" UKICPG result"),
                QStringLiteral(" qualifying UKICPG result"), QStringLiteral("No Qualifying UKICPG Records"),
                QStringLiteral("award"), QStringLiteral("Accepted entries from UKICPG-patronised salons will appear here."),
                {salon, date, {QStringLiteral("Status"), false, true}, {QStringLiteral("Award")}}, 180, 120,
                DistinctionsSettings::ukicpgSelectedImageID, true, false};
    case RecordsBrowserKind::bpe:
        // BPE counts acceptances where the other kinds count results, in all three nouns.
        return {kind, QStringLiteral("BPE Records"), QStringLiteral(" qualifying acceptance"),
                QStringLiteral(" BPE acceptance"), QStringLiteral(" qualifying BPE acceptance"),
                QStringLiteral("No Qualifying BPE Records"), QStringLiteral("crown"),
                QStringLiteral("Accepted entries from BPE-patronised exhibitions will appear here."),
                {salon, date, status, {QStringLiteral("Points")}}, 330, 255,
                DistinctionsSettings::bpeSelectedImageID, false, true};
    }
    // Reached only for a value outside the five kinds; gives a default member.
    return {};
}

QString dateCell(const EntryModel &entry)
{
    const std::optional<QDateTime> closing = salonClosingDate(entry);
    // A dash when the salon or a valid closing date is missing.
    return closing ? numericDateFormatter().string(*closing) : QStringLiteral("—");
}

} // namespace

const RecordsBrowserMember &recordsBrowserMember(RecordsBrowserKind kind)
{
    // Built on first call. Looked up by the kind's integer value, so the order here must follow
    // the enum's order of values.
    static const RecordsBrowserMember members[] = {
        makeMember(RecordsBrowserKind::psa), makeMember(RecordsBrowserKind::gpu), makeMember(RecordsBrowserKind::iaap),
        makeMember(RecordsBrowserKind::ukicpg), makeMember(RecordsBrowserKind::bpe)};
    return members[static_cast<int>(kind)];
}

QString recordsBrowserHeaderCaption(const RecordsBrowserMember &member, const QList<ImageRecordGroup> &groups)
{
    // Example: two groups of 3 and 1 entries give countedText(2, " image"), a dot, then
    // countedText(4, member.headerResultNoun).
    qint64 results = 0;
    for (const ImageRecordGroup &group : groups)
        results += group.entries.size();
    return countedText(groups.size(), QStringLiteral(" image")) + QStringLiteral(" · ")
        + countedText(results, member.headerResultNoun);
}

QString recordsRowCountText(const RecordsBrowserMember &member, qint64 count)
{
    return countedText(count, member.rowCountNoun);
}

QString recordsHistoryCountText(const RecordsBrowserMember &member, qint64 count)
{
    return countedText(count, member.historyCountNoun);
}

QStringList recordsHistoryCells(const RecordsBrowserMember &member, const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    const QString salonCell = salon ? salon->name() : QStringLiteral("No salon");
    const QString statusCell = rawValue(entry.status());
    // Every case gives its cells in the order of that kind's columns in makeMember, so a change to
    // one needs the same change to the other.
    switch (member.kind) {
    case RecordsBrowserKind::psa: {
        // The star path is parsed from its stored raw value; a value that does not parse shows
        // "N/A".
        const std::optional<PSAStarPath> path = fromRawValue<PSAStarPath>(entry.psaStarPathValue());
        return {salonCell, path ? rawValue(*path) : QStringLiteral("N/A"), dateCell(entry), statusCell};
    }
    case RecordsBrowserKind::gpu: return {salonCell, patronageLabel(entry), dateCell(entry), statusCell};
    case RecordsBrowserKind::iaap: {
        // No salon or no event type gives a dash; the points are computed for the entry either
        // way.
        const std::optional<IAAPEventType> type = salon ? salon->iaapEventType() : std::nullopt;
        return {salonCell, type ? rawValue(*type) : QStringLiteral("—"), dateCell(entry), statusCell,
                QString::number(IAAPEngine::points(entry))};
    }
    case RecordsBrowserKind::ukicpg:
        return {salonCell, dateCell(entry), statusCell,
                entry.status() == EntryStatus::acceptance ? QStringLiteral("—") : QStringLiteral("Yes")};
    // Every BPE row shows one point, the one point each acceptance earns.
    case RecordsBrowserKind::bpe: return {salonCell, dateCell(entry), statusCell, QStringLiteral("1")};
    }
    return {};
}

bool isLastHistoryRow(const QList<EntryModel *> &entries, qsizetype index)
{
    // An index out of range gives false, which also keeps back() from being called on an empty
    // list.
    if (index < 0 || index >= entries.size())
        return false;
    // Compares ids, not positions, so any row whose entry has the last entry's id counts as last.
    return entries.at(index)->id() == entries.back()->id();
}

QString imageListHint()
{
    return QStringLiteral("Double-click an image to open it in Images.");
}

QString historyRowHelp()
{
    return QStringLiteral("Double-click to open this salon");
}
