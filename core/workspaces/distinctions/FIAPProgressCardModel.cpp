/*
 * Reads the photographer's FIAP settings from the user defaults on every call and passes them,
 * with the held entries, to FIAPEngine; nothing is cached, so a changed setting shows at the next
 * call. openImage is the one method that changes anything, through the navigation state held by
 * reference.
 */
#include "workspaces/distinctions/FIAPProgressCardModel.h"

#include <utility>

#include "engines/FIAPEngine.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/DistinctionsSummary.h"

FIAPProgressCardModel::FIAPProgressCardModel(QList<EntryModel *> entries, PresentPreflight presentPreflight,
                                             AppNavigationState &navigation, const UserDefaults &defaults)
    : m_entries(std::move(entries)), m_presentPreflight(std::move(presentPreflight)), m_navigation(navigation),
      m_defaults(defaults)
{
}

QString FIAPProgressCardModel::awardedFIAPDistinctionRawValue() const
{
    return PhotographerSettings::awardedFIAPDistinction.read(m_defaults);
}

double FIAPProgressCardModel::awardedFIAPDateInterval() const
{
    // The award date is read as a plain number under the setting's name, with 0.0 when nothing is
    // stored.
    return m_defaults.number(PhotographerSettings::awardedFIAPDate.name(), 0.0);
}

QString FIAPProgressCardModel::firstFIAPApplicationTargetRawValue() const
{
    return PhotographerSettings::firstFIAPApplicationTarget.read(m_defaults);
}

std::optional<FIAPDistinction> FIAPProgressCardModel::targetDistinction() const
{
    return fiapTargetDistinction(awardedFIAPDistinctionRawValue(), firstFIAPApplicationTargetRawValue());
}

FIAPStatus FIAPProgressCardModel::status() const
{
    return FIAPEngine::status(m_entries, targetDistinction());
}

FIAPAudit FIAPProgressCardModel::audit() const
{
    return FIAPEngine::audit(m_entries);
}

void FIAPProgressCardModel::openImage(const QString &imageID) const
{
    // The image is requested before the Images section is selected.
    m_navigation.setRequestedImageID(imageID);
    m_navigation.setSelectedSection(AppSection::images);
}
