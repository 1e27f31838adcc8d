#pragma once

// The Enter Results sheet without its widgets: one draft result per entry of a salon, in the
// entries table's stored order, the progress counts, and Done.

#include <QList>
#include <QString>
#include <optional>

#include "models/Vocabulary.h"
#include "store/StoreError.h"
#include "workspaces/salons/SalonFields.h"

class EntryModel;
class ModelContext;
class SalonModel;
class UserDefaults;

struct SalonResultDraft {
    QString id;
    EntryModel *entry = nullptr;
    EntryStatus status = EntryStatus::pending;
    QString scoreText;
    // The entry opened showing a result the salon does not allow as "Pending" without a score.
    bool openedAsDisallowed = false;
    // The user changed the status or the score text.
    bool edited = false;
};

class SalonResultsEditor
{
public:
    // The drafts of the salon's entries in the stored sort of the entries table. The results
    // offered are those the working copy allows; an entry whose result it does not allow opens as
    // "Pending" with an empty score.
    SalonResultsEditor(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy,
                       const UserDefaults &defaults);

    const QList<SalonResultDraft> &drafts() const { return m_drafts; }
    const QList<EntryStatus> &allowedStatuses() const { return m_allowed; }
    void setStatus(qsizetype row, EntryStatus status);
    void setScoreText(qsizetype row, const QString &text);

    qint64 entryCount() const { return m_drafts.size(); }
    qint64 pendingCount() const;
    qint64 completedCount() const;
    qint64 acceptedCount() const;
    qint64 rejectedCount() const;
    qint64 awardCount() const;
    // Completed over all drafts; 0 without drafts.
    double completionFraction() const;
    // "67%" in the current locale.
    QString completionText() const;
    // The display title of the first pending draft's entry.
    std::optional<QString> nextPendingTitle() const;
    // Every score text is valid.
    bool canFinish() const;
    // The user changed a result or a score text.
    bool hasUnsavedChanges() const;

    // Writes each draft into its entry (a row that opened as disallowed and was left alone keeps
    // its stored result and score) and saves only the entries. On failure the context is rolled
    // back, the drafts stay, and the error is returned. Returns the written entries' identifiers
    // through writtenIDs.
    std::optional<StoreError> done(QList<QString> *writtenIDs = nullptr);

private:
    qint64 countOf(EntryStatus status) const;

    ModelContext &m_context;
    QList<EntryStatus> m_allowed;
    QList<SalonResultDraft> m_drafts;
};
