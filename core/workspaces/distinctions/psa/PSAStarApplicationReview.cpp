/*
 * Reviews one PSA star path at a time. recompute() derives the engine status and the evidence
 * counts whenever the entries or the path change. The draft formal rating stays in the object
 * until saveRating() writes it to the defaults. reloadSavedRating() and hasUnsavedChanges() work
 * against the selected path's stored rating, and the checks and progress rows format the computed
 * status. The clock supplies the current moment for a draft without a stored date.
 */
#include "workspaces/distinctions/psa/PSAStarApplicationReview.h"

#include <QSet>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsDateRule.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

// m_draftAwardDate may call m_clock() here because m_clock is declared, and so initialized, before
// it.
PSAStarApplicationReview::PSAStarApplicationReview(QList<EntryModel *> entries, PSAStarPath initialPath,
                                                   UserDefaults &defaults, Clock clock)
    : m_entries(std::move(entries)), m_defaults(defaults), m_clock(std::move(clock)), m_selectedPath(initialPath),
      m_draftAwardDate(m_clock())
{
    recompute();
    reloadSavedRating();
}

void PSAStarApplicationReview::setEntries(QList<EntryModel *> entries)
{
    m_entries = std::move(entries);
    // The draft is left untouched, so unsaved edits survive new records.
    recompute();
}

void PSAStarApplicationReview::selectPath(PSAStarPath path)
{
    // Returning early keeps an unsaved draft when the same path is picked again.
    if (path == m_selectedPath)
        return;
    m_selectedPath = path;
    recompute();
    reloadSavedRating();
}

void PSAStarApplicationReview::setDraftAwardDay(const QDate &day)
{
    // An invalid day is ignored; otherwise SettingsDateRule combines the day with the draft's
    // current instant and the clock's moment.
    if (day.isValid())
        m_draftAwardDate = SettingsDateRule::pickedInstant(day, m_draftAwardDate, m_clock());
}

void PSAStarApplicationReview::recompute()
{
    m_status = PSAEngine::status(m_entries, m_selectedPath);
    QSet<QString> salons;
    for (const EntryModel *entry : PSAEngine::qualifyingEntries(m_entries, m_selectedPath)) {
        if (const SalonModel *salon = entry->salon())
            salons.insert(salon->id());
    }
    m_qualifyingSalonCount = salons.size();
    // Reset before counting because recompute runs again on every entry or path change.
    m_acceptedRecordsMissingStarPath = 0;
    for (const EntryModel *entry : m_entries) {
        const SalonModel *salon = entry->salon();
        // Counts over all entries rather than the path's entries; a star path text that parses to
        // no case counts as missing.
        if (isQualifying(*entry) && salon && salon->hasPSAPatronage()
            && !fromRawValue<PSAStarPath>(entry->psaStarPathValue()).has_value())
            ++m_acceptedRecordsMissingStarPath;
    }
    // Counted over all entries, whatever path is selected.
    m_entriesNeedingReviewCount = PSAEngine::entriesNeedingReview(m_entries).size();
}

void PSAStarApplicationReview::reloadSavedRating()
{
    m_draftAwardedLevel = PSAEngine::awardedLevel(m_selectedPath, m_defaults);
    if (const std::optional<QDateTime> date = PSAEngine::awardDate(m_selectedPath, m_defaults)) {
        m_hasAwardDate = true;
        m_draftAwardDate = *date;
    } else {
        m_hasAwardDate = false;
        // Without a stored date the draft falls back to now, with m_hasAwardDate false so this
        // value is not saved.
        m_draftAwardDate = m_clock();
    }
    m_savedMessage.clear();
}

bool PSAStarApplicationReview::hasUnsavedChanges() const
{
    if (m_draftAwardedLevel != PSAEngine::awardedLevel(m_selectedPath, m_defaults))
        return true;
    // The date is not compared for no award, since saving none stores no date.
    if (m_draftAwardedLevel == PSAFormalAwardLevel::none)
        return false;
    const std::optional<QDateTime> stored = PSAEngine::awardDate(m_selectedPath, m_defaults);
    if (m_hasAwardDate != stored.has_value())
        return true;
    // When neither side knows a date, the draft's date value does not matter.
    return m_hasAwardDate && m_draftAwardDate != *stored;
}

bool PSAStarApplicationReview::isSaveDisabled() const
{
    if (m_draftAwardedLevel == PSAFormalAwardLevel::none)
        return false;
    const std::optional<PSAStarLevel> star = awardStarEquivalent(m_draftAwardedLevel);
    // Galaxy and Diamond have no star equivalent and stay disabled; a star is compared with the
    // calculated star through their raw values.
    return !star || rawValue(*star) > rawValue(m_status.currentStar);
}

void PSAStarApplicationReview::saveRating()
{
    if (isSaveDisabled())
        return;
    // Clearing writes no date even when the draft holds a known one.
    const bool clearing = m_draftAwardedLevel == PSAFormalAwardLevel::none;
    PSAEngine::setAwardedLevel(m_draftAwardedLevel, m_selectedPath, m_defaults);
    PSAEngine::setAwardDate(m_hasAwardDate && !clearing ? std::optional<QDateTime>(m_draftAwardDate) : std::nullopt,
                            m_selectedPath, m_defaults);
    // For example "Saved No formal award for " followed by the path's raw value and a full stop.
    m_savedMessage = QStringLiteral("Saved ") + label(m_draftAwardedLevel) + QStringLiteral(" for ")
        + rawValue(m_selectedPath) + QLatin1Char('.');
}

FIAPPreflightCheck PSAStarApplicationReview::eligibilityCheck() const
{
    // Without a calculated star the check is a warning that carries the progress text towards the
    // next requirement.
    if (m_status.currentStar == PSAStarLevel::none)
        return FIAPPreflightCheck::make(QStringLiteral("Not yet eligible"), FIAPPreflightCheckStatus::warning,
                                        m_status.progressText());
    return FIAPPreflightCheck::make(
        QStringLiteral("Appears eligible to apply for ") + title(m_status.currentStar), FIAPPreflightCheckStatus::pass,
        QStringLiteral("Calculated from Velorine records. PSA award/certificate status must still be confirmed separately."));
}

FIAPPreflightCheck PSAStarApplicationReview::formalAwardCheck() const
{
    // Reads the stored rating, not the draft, so this check changes only after saveRating().
    const PSAFormalAwardLevel stored = PSAEngine::awardedLevel(m_selectedPath, m_defaults);
    if (stored == PSAFormalAwardLevel::none)
        return FIAPPreflightCheck::make(
            QStringLiteral("No formal PSA rating recorded for this path"), FIAPPreflightCheckStatus::warning,
            QStringLiteral("Record the official PSA-approved level only after the certificate or confirmation is received."));
    std::optional<QString> detail;
    if (const std::optional<QDateTime> date = PSAEngine::awardDate(m_selectedPath, m_defaults))
        detail = QStringLiteral("Certificate date: ") + longDateFormatter().string(*date);
    return FIAPPreflightCheck::make(QStringLiteral("Formally awarded: ") + rawValue(stored), FIAPPreflightCheckStatus::pass,
                                    detail);
}

QList<FIAPPreflightCheck> PSAStarApplicationReview::evidenceChecks() const
{
    // atLeastOne warns below 1, and none warns on any non-zero count.
    auto atLeastOne = [](qint64 count) {
        return count < 1 ? FIAPPreflightCheckStatus::warning : FIAPPreflightCheckStatus::pass;
    };
    auto none = [](qint64 count) {
        return count != 0 ? FIAPPreflightCheckStatus::warning : FIAPPreflightCheckStatus::pass;
    };
    QList<FIAPPreflightCheck> checks;
    checks.append(FIAPPreflightCheck::make(countedText(m_status.acceptances, QStringLiteral(" qualifying acceptance")),
                                           atLeastOne(m_status.acceptances)));
    checks.append(FIAPPreflightCheck::make(countedText(m_status.uniqueTitles, QStringLiteral(" distinct qualifying title")),
                                           atLeastOne(m_status.uniqueTitles)));
    checks.append(FIAPPreflightCheck::make(countedText(m_qualifyingSalonCount, QStringLiteral(" qualifying salon")),
                                           atLeastOne(m_qualifyingSalonCount)));
    checks.append(FIAPPreflightCheck::make(countedText(m_acceptedRecordsMissingStarPath, QStringLiteral(" accepted PSA record"))
                                               + QStringLiteral(" missing a usable Star Path"),
                                           none(m_acceptedRecordsMissingStarPath)));
    std::optional<QString> reviewDetail;
    // The extra detail appears only while some entry needs review.
    if (m_entriesNeedingReviewCount != 0)
        reviewDetail = QStringLiteral(
            "Review missing path values or division/path mismatches before relying on application evidence.");
    checks.append(FIAPPreflightCheck::make(countedText(m_entriesNeedingReviewCount, QStringLiteral(" PSA record"))
                                               + QStringLiteral(" with inconsistent or incomplete PSA data"),
                                           none(m_entriesNeedingReviewCount), reviewDetail));
    return checks;
}

QList<PSAStarApplicationReview::ProgressRow> PSAStarApplicationReview::progressRows() const
{
    // Without a next requirement, the maximum-level text stands in the next-level row.
    return {
        {QStringLiteral("Selected PSA path"), displayName(m_selectedPath)},
        {QStringLiteral("Calculated current level"), title(m_status.currentStar)},
        {QStringLiteral("Next apparent eligible level"), m_status.nextRequirement ? title(m_status.nextRequirement->level)
                                                                                  : QStringLiteral("Maximum Star level reached")},
        {QStringLiteral("Next requirement"), m_status.progressText()},
    };
}

qint64 PSAStarApplicationReview::qualifyingSalonCount() const
{
    return m_qualifyingSalonCount;
}

qint64 PSAStarApplicationReview::acceptedRecordsMissingStarPath() const
{
    return m_acceptedRecordsMissingStarPath;
}

QList<PSAStarPath> PSAStarApplicationReview::offeredPaths()
{
    return applicablePaths();
}

QString PSAStarApplicationReview::label(PSAFormalAwardLevel level)
{
    return level == PSAFormalAwardLevel::none ? QStringLiteral("No formal award") : rawValue(level);
}

std::optional<PSAStarLevel> PSAStarApplicationReview::awardStarEquivalent(PSAFormalAwardLevel level)
{
    // Only the five star levels map to a calculated star, and the final return covers a value
    // outside the enumeration.
    switch (level) {
    case PSAFormalAwardLevel::oneStar: return PSAStarLevel::one;
    case PSAFormalAwardLevel::twoStars: return PSAStarLevel::two;
    case PSAFormalAwardLevel::threeStars: return PSAStarLevel::three;
    case PSAFormalAwardLevel::fourStars: return PSAStarLevel::four;
    case PSAFormalAwardLevel::fiveStars: return PSAStarLevel::five;
    case PSAFormalAwardLevel::none:
    case PSAFormalAwardLevel::galaxy:
    case PSAFormalAwardLevel::diamond: return std::nullopt;
    }
    return std::nullopt;
}
