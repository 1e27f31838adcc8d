/*
 * Maps each IAAP level to its badge image name and its short ladder label with exhaustive
 * switches. The two maps differ for noHonour: its badge reuses the novice image, while its label
 * reads "None". After each switch a fallback covers values outside the enum, giving the novice
 * image or an empty label.
 */
#include "workspaces/distinctions/iaap/IAAPLevelNames.h"

QString badgeImageName(IAAPLevel level)
{
    switch (level) {
    // noHonour falls through to the novice case, so a photographer with no honour still gets a
    // badge image.
    case IAAPLevel::noHonour:
    case IAAPLevel::novice: return QStringLiteral("IAAPNovice");
    case IAAPLevel::junior: return QStringLiteral("IAAPJunior");
    case IAAPLevel::pioneer: return QStringLiteral("IAAPPioneer");
    case IAAPLevel::artist: return QStringLiteral("IAAPArtist");
    case IAAPLevel::virtuoso: return QStringLiteral("IAAPVirtuoso");
    case IAAPLevel::titan: return QStringLiteral("IAAPTitan");
    case IAAPLevel::champion: return QStringLiteral("IAAPChampion");
    case IAAPLevel::excellence: return QStringLiteral("IAAPExcellence");
    case IAAPLevel::supreme: return QStringLiteral("IAAPSupreme");
    case IAAPLevel::master: return QStringLiteral("IAAPMaster");
    case IAAPLevel::grandMaster: return QStringLiteral("IAAPGrandMaster");
    case IAAPLevel::doyen: return QStringLiteral("IAAPDoyen");
    }
    return QStringLiteral("IAAPNovice");
}

QString shortName(IAAPLevel level)
{
    switch (level) {
    case IAAPLevel::noHonour: return QStringLiteral("None");
    case IAAPLevel::novice: return QStringLiteral("Novice");
    case IAAPLevel::junior: return QStringLiteral("Junior");
    case IAAPLevel::pioneer: return QStringLiteral("Pioneer");
    case IAAPLevel::artist: return QStringLiteral("Artist");
    case IAAPLevel::virtuoso: return QStringLiteral("Virtuoso");
    case IAAPLevel::titan: return QStringLiteral("Titan");
    case IAAPLevel::champion: return QStringLiteral("Champion");
    case IAAPLevel::excellence: return QStringLiteral("Excellence");
    case IAAPLevel::supreme: return QStringLiteral("Supreme");
    case IAAPLevel::master: return QStringLiteral("Master");
    // Grand Master is the only label with a space, and its image name leaves the space out.
    case IAAPLevel::grandMaster: return QStringLiteral("Grand Master");
    case IAAPLevel::doyen: return QStringLiteral("Doyen");
    }
    return {};
}
