#pragma once

// The review choices of one workbook import window and the reviewed result derived from them.
// The analysed result is never changed: every choice is kept beside it, and the reviewed rows
// are derived afresh from the analysed ones. A choice settles only the issues of its own kind.

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

#include "import/ImportAnalysisResult.h"

enum class FIAPPixorooImageReviewChoice {
    useExisting, // the workbook image is the stored image proposed as a possible match
    keepAsNew,   // the workbook image becomes a new master image
};

class FIAPPixorooImportReviewResolution
{
public:
    QHash<QUuid, EntryClass> entryClassOverrides;
    QHash<QUuid, EntryStatus> resultOverrides;
    QHash<QUuid, FIAPPixorooImageReviewChoice> imageChoices;
    QSet<QString> bulkEntryClassLabels;

    // Every row through applied(), the entries an earlier ready row adds already marked, the
    // summary recounted; path, worksheet and keys carried over.
    ImportAnalysisResult apply(const ImportAnalysisResult &result) const;
    // The ids of the rows whose class, result or image choice differs between these choices and
    // the other's: the rows whose reviewed rows may differ between the two (the bulk labels only
    // steer the setters, so they count for no row).
    QSet<QUuid> rowsChosenDifferently(const FIAPPixorooImportReviewResolution &other) const;
    // The reviewed row. Rows not in Needs Review, and rows without an entry proposal, come back
    // unchanged.
    ImportProposalRow applied(const ImportProposalRow &row, const QSet<ImportEntryIdentity> &existingEntryKeys) const;

    static bool hasEntryClassIssue(const ImportProposalRow &row);
    static bool hasResultIssue(const ImportProposalRow &row);
    static bool hasImageMatchIssue(const ImportProposalRow &row);

    // The trimmed SectionName of a row with an entry-class issue; none when it is blank.
    static std::optional<QString> bulkEntryClassLabel(const ImportProposalRow &row);
    // The rows with an entry-class issue and the same bulk label, the row included; 0 without one.
    static qsizetype bulkEntryClassRowCount(const ImportProposalRow &row, const QList<ImportProposalRow> &rows);

    // Turning on adds the row's label and spreads its class (override, else analysed, else Open
    // Colour) to every row of the label; turning off removes the label only.
    void setBulkEntryClass(bool on, const ImportProposalRow &row, const QList<ImportProposalRow> &rows);
    void applyEntryClass(EntryClass entryClass, const QString &label, const QList<ImportProposalRow> &rows);
    bool isBulkEntryClassOn(const ImportProposalRow &row) const;

    // What the pickers show: the override, else the analysed value, else Open Colour / Acceptance.
    EntryClass entryClassSelection(const ImportProposalRow &row) const;
    EntryStatus resultSelection(const ImportProposalRow &row) const;
    // Stores the class for the row and, when its label's bulk checkbox is on, for its label's rows.
    void setEntryClass(EntryClass entryClass, const ImportProposalRow &row, const QList<ImportProposalRow> &rows);
    void setResult(EntryStatus result, const ImportProposalRow &row);
    std::optional<FIAPPixorooImageReviewChoice> imageChoice(const ImportProposalRow &row) const;
    // A choice stores it; none removes the row's choice.
    void setImageChoice(std::optional<FIAPPixorooImageReviewChoice> choice, const ImportProposalRow &row);

    SharedOptional<ImportImageProposal> reviewedImage(const ImportProposalRow &row) const;
    static bool matchesExistingEntry(const ImportProposalRow &row,
                                     const SharedOptional<ImportImageProposal> &image,
                                     const ImportEntryProposal &entry,
                                     const QSet<ImportEntryIdentity> &existingEntryKeys);
    static ImportAnalysisSummary recountedSummary(const ImportAnalysisSummary &summary,
                                                  const QList<ImportProposalRow> &rows);
};
