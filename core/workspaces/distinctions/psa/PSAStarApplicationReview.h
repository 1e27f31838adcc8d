#pragma once

// The PSA star application review: one star path at a time, its calculated progress and the
// evidence behind it, apart from the formally awarded rating of the path, which the review is the
// only one to record in the defaults. The draft of the rating is loaded from the defaults of the
// chosen path and written back only by saveRating().

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "engines/PSAEngine.h"
#include "workspaces/distinctions/shared/FIAPPreflightCheck.h"

class EntryModel;
class UserDefaults;

class PSAStarApplicationReview
{
public:
    using Clock = std::function<QDateTime()>;

    // A label and its value in the Calculated Progress section.
    struct ProgressRow {
        QString label;
        QString value;

        bool operator==(const ProgressRow &) const = default;
    };

    // The draft starts as no award, no date and the current moment, then is loaded from the
    // defaults of the initial path, as when the review is shown.
    PSAStarApplicationReview(QList<EntryModel *> entries, PSAStarPath initialPath, UserDefaults &defaults,
                             Clock clock = [] { return QDateTime::currentDateTimeUtc(); });

    // New records: the calculated figures follow, the draft stays.
    void setEntries(QList<EntryModel *> entries);

    PSAStarPath selectedPath() const { return m_selectedPath; }
    // Another path reloads the draft from its defaults (edits not saved are lost); the same path
    // changes nothing.
    void selectPath(PSAStarPath path);

    PSAFormalAwardLevel draftAwardedLevel() const { return m_draftAwardedLevel; }
    void setDraftAwardedLevel(PSAFormalAwardLevel level) { m_draftAwardedLevel = level; }
    bool hasAwardDate() const { return m_hasAwardDate; }
    void setHasAwardDate(bool known) { m_hasAwardDate = known; }
    const QDateTime &draftAwardDate() const { return m_draftAwardDate; }
    // The day picked in the date field: that local day at the time of day the draft was holding.
    void setDraftAwardDay(const QDate &day);
    const QString &savedMessage() const { return m_savedMessage; }

    // Loads the stored rating of the selected path into the draft and clears the saved message.
    void reloadSavedRating();
    // Stores the draft as the selected path's rating and says so in the saved message. No formal
    // award stores "None" and no date; otherwise the date only while it is known. Does nothing
    // while isSaveDisabled().
    void saveRating();
    // The draft differs from the selected path's stored rating: another level, or for a level
    // other than none another known date (or a date known on one side only).
    bool hasUnsavedChanges() const;
    // Enabled for "No formal award" (which clears a rating) and for a star not above the
    // calculated one; never for "Galaxy" or "Diamond", which the records cannot support.
    bool isSaveDisabled() const;

    const PSAStarPathStatus &status() const { return m_status; }
    FIAPPreflightCheck eligibilityCheck() const;
    FIAPPreflightCheck formalAwardCheck() const;
    QList<FIAPPreflightCheck> evidenceChecks() const;
    QList<ProgressRow> progressRows() const;
    // Distinct salons among the path's qualifying entries.
    qint64 qualifyingSalonCount() const;
    // Over all entries: qualifying results at PSA-patronised salons whose star path text is none of
    // the ten codes (empty included).
    qint64 acceptedRecordsMissingStarPath() const;
    qint64 entriesNeedingReviewCount() const { return m_entriesNeedingReviewCount; }

    // The paths offered, each shown by its display name.
    static QList<PSAStarPath> offeredPaths();
    // "No formal award" for none, else the raw title.
    static QString label(PSAFormalAwardLevel level);
    // The calculated star of a formal level: 1 to 5 Stars; none for no award, Galaxy and Diamond.
    static std::optional<PSAStarLevel> awardStarEquivalent(PSAFormalAwardLevel level);

private:
    void recompute();

    QList<EntryModel *> m_entries;
    UserDefaults &m_defaults;
    Clock m_clock;
    PSAStarPath m_selectedPath;
    PSAFormalAwardLevel m_draftAwardedLevel = PSAFormalAwardLevel::none;
    bool m_hasAwardDate = false;
    QDateTime m_draftAwardDate;
    QString m_savedMessage;

    PSAStarPathStatus m_status;
    qint64 m_qualifyingSalonCount = 0;
    qint64 m_acceptedRecordsMissingStarPath = 0;
    qint64 m_entriesNeedingReviewCount = 0;
};
