#pragma once

// The plain values that carry one CSV file through the import: the rows read, the analysed rows
// with their proposals and issues, and the whole result. Every value behaves as a copy: the cell
// texts of a row and the proposals of an analysed row are shared between copies until one copy
// changes them, so that the review's effective rows share whatever their decisions leave alone.
// A value holds no pointer to a stored record (existing records appear by their id texts and
// copied fields) and never changes once made. The review keeps its decisions beside these values.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <optional>

#include "import/ImportSummary.h"
#include "import/SharedValue.h"
#include "models/Country.h"
#include "models/RawValueEnum.h"
#include "models/Vocabulary.h"

// The sixteen headings a CSV file may carry, in their fixed order.
enum class CSVHeading {
    imageTitle,
    salonName,
    closingDate,
    country,
    entryClass,
    imageType,
    status,
    score,
    psaPath,
    fiapReference,
    psaReference,
    iaapReference,
    gpuReference,
    bpeReference,
    ukicpgReference,
    notes,
};
inline constexpr int csvHeadingCount = 16;

// "Image Title", "Salon Name", … "Notes": the canonical text of each heading, in order.
const QStringList &csvKnownHeadings();
QString csvHeadingText(CSVHeading heading);

// The cell text of each of the sixteen headings, indexed by CSVHeading.
using CSVRowValues = std::array<QString, csvHeadingCount>;

// One data record of the file that was kept.
struct CSVSourceRow {
    QUuid id;
    // The line of the file on which the record begins (the heading line is 1).
    qint64 rowNumber = 0;
    // Every cell exactly as read (not trimmed); "" where the file has no such column.
    SharedValue<CSVRowValues> rawValues;

    const QString &rawValue(CSVHeading heading) const { return (*rawValues)[size_t(heading)]; }
};

// What a row's issue is about. The review decides what a decision settles, which table cells are
// pickers and which resolver sections show by the kind, never by the text: a message quotes file
// text, which may contain any words.
enum class CSVImportIssueKind {
    imageTitle,
    salonName,
    closingDate,
    country,
    ambiguousSalonName,
    ambiguousReference,
    referenceConflict,
    entryClass,
    imageType,
    status,
    score,
    psaPath,
};

struct CSVImportIssue {
    QUuid id;
    CSVImportIssueKind kind = CSVImportIssueKind::imageTitle;
    // The text shown: a fixed sentence, followed for a cell's value by the trimmed cell text.
    QString message;

    // A new issue with a fresh id.
    static CSVImportIssue make(CSVImportIssueKind kind, const QString &message);

    bool operator==(const CSVImportIssue &) const = default;
};

// The state of a row; the raw value is the text shown.
enum class CSVImportState { ready, matched, newRecord, duplicateSkip, needsReview };
QString rawValue(CSVImportState state);
template <> const QList<CSVImportState> &allCases<CSVImportState>();
// Ready, Matched and New rows are the ones an import may add.
inline bool isImportableState(CSVImportState state)
{
    return state == CSVImportState::ready || state == CSVImportState::matched || state == CSVImportState::newRecord;
}

// The six federations whose references a row may carry, in the order they are tried and keyed.
enum class CSVPatronageKind { fiap, psa, iaap, gpu, bpe, ukicpg };
QString rawValue(CSVPatronageKind kind);
template <> const QList<CSVPatronageKind> &allCases<CSVPatronageKind>();
// The heading of the kind's reference column ("FIAP Reference", …).
CSVHeading csvReferenceHeading(CSVPatronageKind kind);
// The matching key of a reference: for FIAP only letters, marks and digits, upper-cased; for the
// others the trimmed text lower-cased. Canonically equivalent texts give the same key.
QString csvReferenceKey(CSVPatronageKind kind, const QString &reference);
// A reference counts as given when its trimmed text is not empty and its key is not empty.
bool csvReferenceGiven(CSVPatronageKind kind, const QString &reference);

// An existing salon offered for choice: its id and stored fields.
struct CSVSalonCandidate {
    QString id;
    QString name;
    std::optional<QDateTime> closingDate;
    QString fiapReference;
    QString psaReference;
    QString iaapReference;
    QString gpuReference;
    QString bpeReference;
    QString ukicpgReference;

    const QString &reference(CSVPatronageKind kind) const;
    bool operator==(const CSVSalonCandidate &) const = default;
};

struct CSVImageCandidate {
    QString id;
    QString title;

    bool operator==(const CSVImageCandidate &) const = default;
};

// The salon a row refers to, matched or proposed.
struct CSVSalonProposal {
    // "existing-salon:<id>", or a new-salon key; rows with equal keys mean one salon.
    QString proposalID;
    QString sourceName;
    std::optional<Country> country;
    // A calendar day, held at 12:00 local time of that day.
    std::optional<QDateTime> closingDate;
    QString rawClosingDate;
    QString fiapReference;
    QString psaReference;
    QString iaapReference;
    QString gpuReference;
    QString bpeReference;
    QString ukicpgReference;
    std::optional<QString> matchedSalonID;
    std::optional<QString> matchedSalonName;
    QList<CSVSalonCandidate> candidateSalons;
    bool isNew = false;

    const QString &reference(CSVPatronageKind kind) const;
    bool operator==(const CSVSalonProposal &) const = default;
};

struct CSVImageProposal {
    // "existing-image:<id>" or "new-image:<trimmed lower-cased title>".
    QString proposalID;
    QString sourceTitle;
    std::optional<QString> matchedImageID;
    std::optional<QString> matchedImageTitle;
    bool isNew = false;

    bool operator==(const CSVImageProposal &) const = default;
};

// The entry a row would create: each parsed value beside the trimmed text it came from.
struct CSVEntryProposal {
    std::optional<EntryClass> entryClass;
    QString rawEntryClass;
    std::optional<ImageType> imageType;
    QString rawImageType;
    std::optional<EntryStatus> status;
    QString rawStatus;
    std::optional<qint64> score;
    QString rawScore;
    std::optional<PSAStarPath> psaStarPath;
    QString rawPSAPath;
    QString notes;
    bool isDuplicate = false;

    bool operator==(const CSVEntryProposal &) const = default;
};

struct CSVImportRow {
    QUuid id;
    CSVSourceRow sourceRow;
    SharedOptional<CSVSalonProposal> salon;
    SharedOptional<CSVImageProposal> image;
    SharedOptional<CSVEntryProposal> entry;
    CSVImportState state = CSVImportState::needsReview;
    QList<CSVImportIssue> issues;

    // The issue messages in order, joined with "; ".
    QString issueSummary() const;
    bool hasIssue(CSVImportIssueKind kind) const;
};

// The CSV import's summary counts and stored-entry identities are the workbook import's.
using CSVImportSummary = ImportAnalysisSummary;
using CSVImportEntryIdentity = ImportEntryIdentity;

struct CSVImportAnalysisResult {
    // The path of the file that was read.
    QString fileURL;
    CSVImportSummary summary;
    QList<CSVImportRow> rows;
    QStringList ignoredColumnHeadings;
    QList<CSVImportEntryIdentity> existingEntryKeys;
    QList<CSVSalonCandidate> existingSalons;
    QList<CSVImageCandidate> existingImages;
};

// --- Keys and calendar days

// Trimmed, lower-cased with the locale-independent mapping, canonically composed: the key under
// which names and titles are compared.
QString csvMatchingKey(const QString &text);

// A closing date is a calendar day: it is held at 12:00 local time of that day, so that it shows
// as that day in any time zone the application runs in.
QDateTime csvClosingDateOfDay(const QDate &day);
// The local calendar day of an instant.
QDate csvLocalDay(const QDateTime &date);

// The date key of a new-salon key: "no-date", or midnight GMT of the date's local day as seconds
// since 1 January 2001 00:00 GMT, in the shortest decimal text that reads back as the same double,
// always with a fractional part ("0.0", "86400.0").
QString csvDateKey(const std::optional<QDateTime> &closingDate);

// "new-salon-name:" + the name's matching key + "|" + the date key.
QString csvNewSalonNameKey(const QString &name, const std::optional<QDateTime> &closingDate);

// "Pr" for a print, "PI" otherwise.
QString csvImageTypeCode(ImageType type);
