#pragma once

// The decisions taken while reviewing one analysed CSV file, kept beside the analysis (which
// never changes), and the effective result they give: every row re-derived under the decisions,
// with its issues, duplicate flag, state and the counts taken again.
//
// Every dictionary is keyed by the analysed row's id. An absent key means nothing was decided;
// for the four optional-valued dictionaries a key present with no value is a decision too: the
// user cleared the value.

#include <QHash>
#include <QSet>
#include <QUuid>
#include <memory>
#include <optional>

#include "import/CSVImportRecords.h"

// The salon decided for a row with an ambiguous match.
struct CSVSalonChoice {
    enum class Kind { useExisting, keepAsNew };
    Kind kind = Kind::keepAsNew;
    // The chosen salon, for useExisting.
    CSVSalonCandidate candidate;

    static CSVSalonChoice useExisting(const CSVSalonCandidate &candidate) { return {Kind::useExisting, candidate}; }
    static CSVSalonChoice keepAsNew() { return {Kind::keepAsNew, {}}; }
    bool operator==(const CSVSalonChoice &) const = default;
};

// The answer to a reference conflict with the matched salon.
enum class CSVPatronageConflictChoice { useExisting, treatAsNew };

enum class CSVBulkMappingKind { entryClass, status };

// A switched-on mapping: the kind and the row's trimmed class or status text.
struct CSVBulkMappingKey {
    CSVBulkMappingKind kind = CSVBulkMappingKind::entryClass;
    QString rawValue;

    bool operator==(const CSVBulkMappingKey &) const = default;
};
size_t qHash(const CSVBulkMappingKey &key, size_t seed = 0);

class CSVImportReviewResolution
{
public:
    QHash<QUuid, QString> imageTitleOverrides;
    QHash<QUuid, QString> salonNameOverrides;
    QHash<QUuid, CSVSalonChoice> salonChoices;
    QHash<QUuid, EntryClass> entryClassOverrides;
    QHash<QUuid, ImageType> imageTypeOverrides;
    QHash<QUuid, EntryStatus> statusOverrides;
    QHash<QUuid, std::optional<qint64>> scoreOverrides;
    QHash<QUuid, std::optional<PSAStarPath>> psaPathOverrides;
    QHash<QUuid, std::optional<Country>> countryOverrides;
    // A chosen closing date is a calendar day held at 12:00 local time (csvClosingDateOfDay).
    QHash<QUuid, std::optional<QDateTime>> closingDateOverrides;
    QHash<QUuid, CSVPatronageConflictChoice> conflictChoices;
    QSet<CSVBulkMappingKey> bulkMappings;

    // Every analysed row re-derived under the decisions, in file order, with the counts taken
    // again; the other lists of the result unchanged.
    CSVImportAnalysisResult effectiveResult(const CSVImportAnalysisResult &result) const;
    // The ids of the rows for which these decisions and the other's differ in any dictionary: the
    // rows whose effective rows may differ between the two (the bulk mappings only steer the
    // setters, so they count for no row).
    QSet<QUuid> rowsDecidedDifferently(const CSVImportReviewResolution &other) const;

    std::optional<CSVImageProposal> effectiveImage(const CSVImportRow &row,
                                                   const QList<CSVImageCandidate> &existingImages) const;
    std::optional<CSVSalonProposal> effectiveSalon(const CSVImportRow &row,
                                                   const QList<CSVSalonCandidate> &existingSalons) const;
    // The entry with the chosen class, type, status, score and path; the duplicate flag false.
    std::optional<CSVEntryProposal> effectiveEntry(const CSVImportRow &row) const;
    // False when a decision for the row settles the issue's kind.
    bool keepsIssue(const CSVImportIssue &issue, const CSVImportRow &row) const;

    static CSVImportState effectiveState(const SharedOptional<CSVSalonProposal> &salon,
                                         const SharedOptional<CSVImageProposal> &image,
                                         const SharedOptional<CSVEntryProposal> &entry,
                                         const QList<CSVImportIssue> &issues);
    static CSVImportSummary effectiveSummary(const CSVImportSummary &base, const QList<CSVImportRow> &rows);

    // Sets the row's class (status) and, while the mapping of the row's text is on, copies it to
    // the Needs Review rows with the same text.
    void setEntryClass(EntryClass entryClass, const CSVImportRow &row, const QList<CSVImportRow> &rows);
    void setStatus(EntryStatus status, const CSVImportRow &row, const QList<CSVImportRow> &rows);
    // Copies the source row's override of the kind to every analysed Needs Review row whose text
    // of that kind is rawValue; nothing when the source row has no such override.
    void applyBulkMapping(CSVBulkMappingKind kind, const QString &rawValue, const CSVImportRow &source,
                          const QList<CSVImportRow> &rows);

    // The Needs Review rows with the row's text of the kind that carry an issue of that kind (the
    // row itself included); 0 when the text is empty.
    static qint64 unresolvedRowCount(CSVBulkMappingKind kind, const CSVImportRow &row, const QList<CSVImportRow> &rows);
    // The row's trimmed class or status text; "" without an entry proposal.
    static QString bulkMappingRawValue(CSVBulkMappingKind kind, const CSVImportRow &row);

    bool operator==(const CSVImportReviewResolution &) const = default;

};

// The effective result of a review kept up to date as its decisions change. A row without
// decisions is its analysed row, shared with the analysis, but for its duplicate flag and state;
// every other row is derived once. An update derives again only the rows whose decisions changed,
// moves the duplicate flag of the rows that share their entry with them, and adjusts the counts by
// the rows it touched. Salons, images and entry keys are kept as numbers of their texts, so that
// keys and counts cost no text work beyond a row's own. After every update the result equals
// effectiveResult() under the same decisions.
class CSVImportEffectiveResult
{
public:
    CSVImportEffectiveResult(const CSVImportAnalysisResult &analysis, const CSVImportReviewResolution &resolution);
    ~CSVImportEffectiveResult();
    CSVImportEffectiveResult(const CSVImportEffectiveResult &other);
    CSVImportEffectiveResult &operator=(const CSVImportEffectiveResult &other);
    CSVImportEffectiveResult(CSVImportEffectiveResult &&) noexcept;
    CSVImportEffectiveResult &operator=(CSVImportEffectiveResult &&) noexcept;

    const CSVImportAnalysisResult &result() const { return m_effective; }
    // The rows "Import Ready Records…" would import (VelorineCSVImport::readyRows).
    qint64 importableRowCount() const;

    // Derives again, under the decisions, the rows of the ids given and whatever they move. The
    // analysis is the one the result was made from; ids of no row are passed over.
    void update(const CSVImportAnalysisResult &analysis, const CSVImportReviewResolution &resolution,
                const QSet<QUuid> &rowIDs);

private:
    struct Derivation;
    void deriveRow(const CSVImportAnalysisResult &analysis, const CSVImportReviewResolution &resolution,
                   qsizetype line);
    // Takes the row's salon, image and entry key as they now stand.
    void keyRow(qsizetype line);
    void joinGroup(qsizetype line);
    void leaveGroup(qsizetype line);
    void setDuplicate(qsizetype line, bool duplicate);
    void count(qsizetype line, int sign);
    void refreshSummary();

    std::unique_ptr<Derivation> m_derivation;
    CSVImportAnalysisResult m_effective;
};
