#pragma once

// One analysed row of a workbook import: what it does about its salon, its master image and its
// entry, the issues the user must review and the row's state.

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "import/ImportMatchState.h"
#include "import/ImportSourceRow.h"
#include "import/SharedValue.h"
#include "models/Vocabulary.h"

// What an issue is about. A review choice settles the issues of its own kind only.
enum class ImportIssueKind {
    entryClass, // the class is missing or unrecognised
    result,     // the Award or Accepted value gives no result
    imageMatch, // the title only resembles a stored master image
    salon,      // the salon cannot be told apart; never settled in the review window
};

struct ImportValidationIssue {
    QUuid id;
    QString message;
    ImportIssueKind kind = ImportIssueKind::salon;

    // Equal when both the id and the message are equal.
    bool operator==(const ImportValidationIssue &other) const { return id == other.id && message == other.message; }
};

struct ImportSalonProposal {
    // Rows with equal keys refer to one salon: "existing-salon:", "ambiguous-salon-fiap:",
    // "ambiguous-salon-name:", "new-salon-fiap:" or "new-salon-name:" followed by its part.
    QString proposalID;
    QString sourceName;             // the trimmed SalonName
    QString sourceFIAPReference;    // the trimmed Patronage as written
    QString normalizedFIAPReference;
    std::optional<QString> matchedSalonID;
    std::optional<QString> matchedSalonName;
    bool isNew = false;
};

struct ImportImageProposal {
    // "existing-image:" + image id, or "new-image:" + normalizedTitle.
    QString proposalID;
    QString sourceTitle;     // the trimmed ImageName
    QString normalizedTitle; // sourceTitle lower-cased
    std::optional<QString> matchedImageID;
    std::optional<QString> matchedImageTitle;
    // A stored image that may be the same photograph; only with a new-image key.
    std::optional<QString> possibleMatchID;
    std::optional<QString> possibleMatchTitle;
    bool isNew = false;
};

struct ImportEntryProposal {
    std::optional<EntryClass> entryClass;
    QString rawEntryClass; // the trimmed SectionName as used for the class ("" when blank)
    std::optional<EntryStatus> result;
    QString rawAward;      // the Award cell text as read
    QString rawAccepted;   // the trimmed Accepted value
    ImageType imageType = ImageType::projectedImage;
    bool isDuplicate = false;
};

// The source row and the proposals are shared between copies of a row until one copy changes
// them, so that the reviewed rows share whatever the review leaves alone.
struct ImportProposalRow {
    QUuid id;
    SharedValue<ImportSourceRow> sourceRow;
    SharedOptional<ImportSalonProposal> salon;
    SharedOptional<ImportImageProposal> image;
    SharedOptional<ImportEntryProposal> entry;
    ImportMatchState state = ImportMatchState::needsReview;
    QList<ImportValidationIssue> issues;

    // The matched image's stored title, else the workbook title; the raw ImageName without an
    // image proposal.
    QString displayImageTitle() const;
    // The matched salon's stored name, else the workbook name; the raw SalonName without one.
    QString displaySalonName() const;
    // The workbook reference; the raw Patronage without a salon proposal.
    QString displayFIAPReference() const;
    // The issue messages in order, joined with "; ".
    QString issueText() const;
    bool hasIssueOfKind(ImportIssueKind kind) const;
};

namespace FIAPPixorooImport {

// A row in Ready, Matched or New without issues, with salon, image and an entry proposal that
// has a class and a result and is no duplicate.
bool isReadyRow(const ImportProposalRow &row);

} // namespace FIAPPixorooImport
