/*
 * Builds the BPE summary panel's values. make copies the status points and level, derives crown
 * progress from the points and thresholds, and counts distinct images, distinct salons and award
 * results over the qualifying entries. The other members then turn those stored fields into texts,
 * milestones, tiles and the ABPE and FBPE blocks on every call, so nothing is cached. The crown
 * track geometry is computed apart from the summary, from a width and a count of crowns reached.
 */
#include "workspaces/distinctions/bpe/BPESummary.h"

#include <QSet>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

namespace {

// crownName(3) gives "BPE3*"; the number is formatted with no range check.
QString crownName(int crownNumber)
{
    return QStringLiteral("BPE") + QString::number(crownNumber) + QLatin1Char('*');
}

// Three columns in a fixed order: acceptances, awards, then the given works label, each as current
// against required. The flag and the state text come from the same isPostCrownEligible call, so
// they always agree.
BPEPostCrownBlock block(const QString &title, const BPEPostCrownRequirementProgress &progress, const QString &worksLabel)
{
    BPEPostCrownBlock result;
    result.title = title;
    result.isEligible = isPostCrownEligible(progress);
    result.stateText = result.isEligible ? QStringLiteral("Eligible to apply") : QStringLiteral("In progress");
    result.columns = {{QStringLiteral("acceptances"), progress.acceptanceCount, progress.requiredAcceptances},
                      {QStringLiteral("awards"), progress.awardCount, progress.requiredAwards},
                      {worksLabel, progress.awardedWorkCount, progress.requiredAwardedWorks}};
    return result;
}

} // namespace

// The inset is half of one fifth of the width, so the five markers sit at the centres of five
// equal slots. Example: width 500 gives inset 50 and trackWidth 400; with 3 crowns reached the
// fill is (3 − 1) × 0.25 = 0.5, so filledWidth is 200, and the markers sit at 50, 150, 250, 350
// and 450 with the first three reached. One crown or none gives no fill, because the first marker
// sits at the track's start.
BPECrownTrackGeometry BPECrownTrackGeometry::make(double width, int crownsReached)
{
    BPECrownTrackGeometry geometry;
    geometry.inset = width / 5.0 * 0.5;
    // The track is 0.8 of the width, so only a negative width would go below zero; the max holds
    // it at zero then.
    geometry.trackWidth = std::max(width - 2 * geometry.inset, 0.0);
    const double fillFraction = crownsReached >= 2 ? (crownsReached - 1) * 0.25 : 0.0;
    geometry.filledWidth = geometry.trackWidth * fillFraction;
    for (int c = 1; c <= 5; ++c)
        geometry.markers.append({geometry.inset + geometry.trackWidth * (c - 1) * 0.25, crownsReached >= c});
    return geometry;
}

QString BPEPostCrownColumn::countText() const
{
    return QString::number(current) + QStringLiteral(" / ") + QString::number(required);
}

// Example: 3 of 5 gives 0.6, 7 of 5 is capped at 1.0. A required count of zero or less gives 1.0,
// so a column that asks for nothing shows as full.
double BPEPostCrownColumn::ratio() const
{
    if (required <= 0)
        return 1.0;
    return std::clamp(static_cast<double>(current) / static_cast<double>(required), 0.0, 1.0);
}

// All four conditions must hold: counts that reach their requirements still fail while the
// prerequisite is unmet.
bool isPostCrownEligible(const BPEPostCrownRequirementProgress &progress)
{
    return progress.prerequisiteMet && progress.acceptanceCount >= progress.requiredAcceptances
        && progress.awardCount >= progress.requiredAwards && progress.awardedWorkCount >= progress.requiredAwardedWorks;
}

QString BPESummary::levelTitle() const
{
    return rawValue(currentLevel);
}

QString BPESummary::progressionLine() const
{
    return progress.nextCrownNumber ? QStringLiteral("Working towards ") + crownName(*progress.nextCrownNumber)
                                    : QStringLiteral("BPE5* achieved");
}

// Only nextCrownNumber is checked; nextThreshold is dereferenced on the understanding that the two
// are set together. Example: 40 points, next threshold 50, 10 missing gives "40 / 50 · need 10
// more for BPE3*".
std::optional<QString> BPESummary::pointsProgressText() const
{
    if (!progress.nextCrownNumber)
        return std::nullopt;
    return QString::number(points) + QStringLiteral(" / ") + QString::number(*progress.nextThreshold)
        + QStringLiteral(" · need ") + QString::number(progress.pointsMissing) + QStringLiteral(" more for ")
        + crownName(*progress.nextCrownNumber);
}

QList<BPECrownMilestone> BPESummary::milestones() const
{
    // Indexed by the state's integer value, so this table's order must follow the order of
    // CrownMilestoneState's values.
    static const double opacities[] = {1.0, 0.78, 0.58, 0.48};
    QList<BPECrownMilestone> result;
    for (int c = 1; c <= 5; ++c) {
        BPECrownMilestone milestone;
        milestone.crownNumber = c;
        milestone.state = progress.milestoneState(c);
        milestone.isReached = progress.crownsReached >= c;
        milestone.symbolName = milestone.isReached ? QStringLiteral("crown.fill") : QStringLiteral("crown");
        milestone.opacity = opacities[static_cast<int>(milestone.state)];
        milestone.label = crownName(c);
        milestone.isLabelGold = milestone.state == CrownMilestoneState::current;
        // A thresholds list shorter than five gives a dash for the missing crowns instead of
        // reading past its end.
        milestone.thresholdText =
            c <= thresholds.size() ? QString::number(thresholds.at(c - 1)) + QStringLiteral(" pts") : QStringLiteral("—");
        result.append(milestone);
    }
    return result;
}

QList<SummaryStatistic> BPESummary::statistics() const
{
    QList<SummaryStatistic> tiles{
        {QStringLiteral("BPE points"), points, QStringLiteral("1 point per acceptance")},
        {QStringLiteral("Qualifying images"), imageCount, QStringLiteral("accepted works")},
        {QStringLiteral("BPE salons"), salonCount, QStringLiteral("patronised exhibitions")},
        {QStringLiteral("Award results"), awardResultCount, QStringLiteral("medals / HMs / diplomas")}};
    // Four fixed tiles, then a fifth: the points still missing while a next crown exists, else a
    // "Highest level" tile whose value is 0.
    if (progress.nextCrownNumber) {
        tiles.append({QStringLiteral("Points to next"), progress.pointsMissing,
                      QStringLiteral("to ") + crownName(*progress.nextCrownNumber)});
    } else {
        tiles.append({QStringLiteral("Highest level"), 0, QStringLiteral("BPE5* achieved")});
    }
    return tiles;
}

bool BPESummary::showsPostCrownSection() const
{
    // The ABPE prerequisite gates the whole section, the FBPE block and the exclusion note
    // included.
    return postCrown.abpe.prerequisiteMet;
}

QList<BPEPostCrownBlock> BPESummary::postCrownBlocks() const
{
    if (!showsPostCrownSection())
        return {};
    QList<BPEPostCrownBlock> blocks{block(QStringLiteral("ABPE progress"), postCrown.abpe, QStringLiteral("awarded works"))};
    if (postCrown.fbpe.prerequisiteMet)
        blocks.append(block(QStringLiteral("FBPE progress"), postCrown.fbpe, QStringLiteral("eligible awarded works")));
    return blocks;
}

std::optional<QString> BPESummary::exclusionNote() const
{
    // Needs the section shown, the FBPE prerequisite met and at least one excluded work; any of
    // these failing gives no note.
    if (!showsPostCrownSection() || !postCrown.fbpe.prerequisiteMet || postCrown.fbpeExcludedABPEUsedWorkCount < 1)
        return std::nullopt;
    return countedText(postCrown.fbpeExcludedABPEUsedWorkCount, QStringLiteral(" awarded work"))
        + QStringLiteral(" excluded because they had BPE awards before ABPE.");
}

BPESummary BPESummary::make(const BPEStatus &status, const BPEPostCrownStatus &postCrown,
                            const QList<EntryModel *> &qualifyingEntries, const QList<qint64> &thresholds)
{
    BPESummary summary;
    summary.points = status.careerPoints;
    summary.currentLevel = status.currentLevel;
    summary.progress = CrownProgress::make(status.careerPoints, thresholds);
    summary.thresholds = thresholds;
    summary.postCrown = postCrown;
    // Sets of ids, so an image entered at several salons counts once, and so does a salon with
    // several entries.
    QSet<QString> images;
    QSet<QString> salons;
    for (const EntryModel *entry : qualifyingEntries) {
        // An entry without an image or a salon adds nothing to that count but is still counted for
        // its result.
        if (const ImageModel *image = entry->image())
            images.insert(image->id());
        if (const SalonModel *salon = entry->salon())
            salons.insert(salon->id());
        const std::optional<EntryStatus> result = knownStatus(*entry);
        // Each known status other than an acceptance counts as one award result; an entry with no
        // known status counts nothing.
        summary.awardResultCount += result && *result != EntryStatus::acceptance ? 1 : 0;
    }
    summary.imageCount = images.size();
    summary.salonCount = salons.size();
    return summary;
}
