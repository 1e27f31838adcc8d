/*
 * Holds editable copies of the three award settings beside the values they had when the editor
 * opened, so it can tell whether anything changed and write everything back in one call. The
 * static option lists feed the pickers, and optionIndex maps a stored raw value to a picker row.
 */
#include "workspaces/distinctions/fiap/FIAPAwardDetailsDraft.h"

#include "models/RawValueEnum.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "settings/SettingsDateRule.h"

// Members initialise in declaration order, so the opened copies take the drafts after they are
// read; a missing stored date is now in both and does not by itself mark a change.
FIAPAwardDetailsDraft::FIAPAwardDetailsDraft(const UserDefaults &defaults, const QDateTime &now)
    : m_awarded(PhotographerSettings::awardedFIAPDistinction.read(defaults)),
      m_awardDate(PhotographerSettings::awardedFIAPDate.read(defaults).value_or(now)),
      m_firstTarget(PhotographerSettings::firstFIAPApplicationTarget.read(defaults)),
      m_openedAwarded(m_awarded), m_openedAwardDate(m_awardDate), m_openedFirstTarget(m_firstTarget)
{
}

bool FIAPAwardDetailsDraft::hasUnsavedChanges() const
{
    // While no distinction is drafted the date is hidden and save writes no date, so a date edit
    // then does not count as a change.
    return m_awarded != m_openedAwarded || m_firstTarget != m_openedFirstTarget ||
           (showsAwardDate() && m_awardDate != m_openedAwardDate);
}

const QList<FIAPAwardDetailsDraft::Option> &FIAPAwardDetailsDraft::awardedDistinctionOptions()
{
    // Built on the first call and shared afterwards, so picker indices stay the same for the life
    // of the program.
    static const QList<Option> options = [] {
        QList<Option> list;
        for (FIAPDistinction distinction : allCases<FIAPDistinction>())
            list.append({shortCode(distinction), rawValue(distinction)});
        return list;
    }();
    return options;
}

const QList<FIAPAwardDetailsDraft::Option> &FIAPAwardDetailsDraft::firstApplicationTargetOptions()
{
    static const QList<Option> options{{shortCode(FIAPDistinction::nfiap), rawValue(FIAPDistinction::nfiap)},
                                       {shortCode(FIAPDistinction::afiap), rawValue(FIAPDistinction::afiap)}};
    return options;
}

int FIAPAwardDetailsDraft::optionIndex(const QList<Option> &options, const QString &tag)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i].tag == tag)
            return static_cast<int>(i);
    }
    return -1;
}

void FIAPAwardDetailsDraft::pickAwardDay(const QDate &day)
{
    // The current award date is passed as both date arguments, so the result depends only on the
    // picked day and the existing instant.
    m_awardDate = SettingsDateRule::pickedInstant(day, m_awardDate, m_awardDate);
}

bool FIAPAwardDetailsDraft::showsAwardDate() const
{
    // A raw value that names no distinction counts as not awarded, so the first-target picker
    // stays shown.
    const std::optional<FIAPDistinction> distinction = fromRawValue<FIAPDistinction>(m_awarded);
    return distinction && *distinction != FIAPDistinction::none;
}

void FIAPAwardDetailsDraft::save(UserDefaults &defaults) const
{
    PhotographerSettings::awardedFIAPDistinction.write(defaults, m_awarded);
    PhotographerSettings::firstFIAPApplicationTarget.write(defaults, m_firstTarget);
    // While the date is hidden an empty optional is written in place of the draft date.
    PhotographerSettings::awardedFIAPDate.write(defaults, showsAwardDate() ? std::optional<QDateTime>(m_awardDate)
                                                                           : std::nullopt);
}
