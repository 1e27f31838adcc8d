/*
 * Reads the photographer's BPE settings from the user defaults and combines them with the held
 * entries through BPEEngine for the BPE progress card. Every call reads again, and nothing is
 * cached. makeApplicationSnapshot gathers the crown after the awarded one, the career points
 * measured against that crown's requirement and the applicant's details into one snapshot for the
 * review sheet.
 */
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"

#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerDistinctions.h"
#include "settings/PhotographerSettings.h"

QList<qint64> bpeCrownThresholds()
{
    // A new list is returned on every call, in ascending order.
    return {25, 50, 100, 200, 300};
}

BPEProgressCardModel::BPEProgressCardModel(QList<EntryModel *> entries, const UserDefaults &defaults)
    : m_entries(std::move(entries)), m_defaults(defaults)
{
}

BPEStatus BPEProgressCardModel::status() const
{
    return BPEEngine::status(m_entries);
}

QList<EntryModel *> BPEProgressCardModel::qualifyingEntries() const
{
    return BPEEngine::qualifyingEntries(m_entries);
}

// A raw value that names no level counts as noCrown.
BPELevel BPEProgressCardModel::awardedCrown() const
{
    // Case-sensitive: "bpe2*" names no crown.
    return fromRawValue<BPELevel>(PhotographerSettings::awardedBPECrownLevel.read(m_defaults)).value_or(BPELevel::noCrown);
}

std::optional<QDateTime> BPEProgressCardModel::bpe5AwardDate() const
{
    return PhotographerSettings::bpe5AwardDate.read(m_defaults);
}

std::optional<QDateTime> BPEProgressCardModel::abpeAwardDate() const
{
    return PhotographerSettings::abpeAwardDate.read(m_defaults);
}

bool BPEProgressCardModel::isABPEAwarded() const
{
    return PhotographerSettings::isABPEAwarded.read(m_defaults);
}

BPEPostCrownStatus BPEProgressCardModel::postCrownStatus() const
{
    // The last argument is passed as {}; the other four come from the awarded crown and the ABPE
    // and BPE5 settings read above.
    return BPEEngine::postCrownStatus(m_entries, awardedCrown(), bpe5AwardDate(), isABPEAwarded(), abpeAwardDate(), {});
}

QStringList BPEProgressCardModel::addressLines() const
{
    QStringList lines;
    // The settings are read in address order, from the first address line to the country; each is
    // trimmed and a blank one skipped, so "  Leeds " becomes "Leeds" and a blank region leaves no
    // gap.
    for (const TextSetting &setting : {PhotographerSettings::address1, PhotographerSettings::address2,
                                       PhotographerSettings::city, PhotographerSettings::region,
                                       PhotographerSettings::country}) {
        const QString line = TextServices::trimmed(setting.read(m_defaults));
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString BPEProgressCardModel::applicantGivenNames() const
{
    return PhotographerSettings::givenNames.read(m_defaults);
}

QString BPEProgressCardModel::applicantSurname() const
{
    return PhotographerSettings::surname.read(m_defaults);
}

std::optional<BPELevel> BPEProgressCardModel::applicationTarget() const
{
    // When nextLevel gives none, there is no crown to apply for, and makeApplicationSnapshot
    // returns none.
    return nextLevel(awardedCrown());
}

std::optional<BPECrownApplicationPDFSnapshot> BPEProgressCardModel::makeApplicationSnapshot(const QDateTime &now) const
{
    const std::optional<BPELevel> target = applicationTarget();
    if (!target)
        return std::nullopt;
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = *target;
    // The snapshot is a preview when the career points fall short: 40 points against a requirement
    // of 50 make a preview, while 50 of 50 does not.
    snapshot.isPreview = status().careerPoints < requiredPoints(*target);
    snapshot.applicantName = PhotographerSettings::fullName.read(m_defaults);
    // The calculated distinctions are joined with single spaces into one qualifications text.
    snapshot.photographicQualifications = calculatedDistinctions(m_entries, m_defaults).join(QLatin1Char(' '));
    snapshot.addressLines = addressLines();
    snapshot.postcode = PhotographerSettings::postcode.read(m_defaults);
    snapshot.email = PhotographerSettings::email.read(m_defaults);
    // The date comes from the caller rather than from the clock.
    snapshot.applicantDate = now;
    snapshot.evidenceRows = BPEEngine::applicationEvidenceRows(m_entries);
    return snapshot;
}

QString BPEProgressCardModel::noFurtherCrownToolTip()
{
    return QStringLiteral("BPE5* is recorded: there is no further BPE crown to apply for.");
}
