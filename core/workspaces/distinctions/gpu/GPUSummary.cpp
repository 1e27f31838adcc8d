/*
 * Turns the GPU status and the qualifying entries into what the summary panel draws. make fills in
 * the points, the crown progress from CrownProgress::make, the thresholds and five counts in a
 * single pass over the entries. The badge, text, milestone and statistic methods then read only
 * those stored fields, so a summary does not change once it is made. The track geometry is worked
 * out apart from the summary, from a width, a crown number and a crown count.
 */
#include "workspaces/distinctions/gpu/GPUSummary.h"

#include <QSet>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"

GPUCrownTrackGeometry GPUCrownTrackGeometry::make(double width, int currentCrownNumber, int crownCount)
{
    // Clamping keeps the division by count defined, so a count of 0 or below draws one marker.
    const int count = std::max(crownCount, 1);
    GPUCrownTrackGeometry geometry;
    geometry.inset = width / count * 0.5;
    geometry.trackLength = std::max(width - 2 * geometry.inset, 0.0);
    // With one crown, count − 1 is 0, so the divisor becomes 1 and the lone marker sits at the
    // inset.
    geometry.markerSpacing = geometry.trackLength / std::max(count - 1, 1);
    // Example: width 300, five crowns and current crown 3 give inset 30, length 240, spacing 60,
    // fill 120 and markers at 30, 90, 150, 210 and 270. Crowns 0 and 1 draw no fill because no
    // segment lies behind them.
    geometry.filledLength = currentCrownNumber >= 2 ? geometry.markerSpacing * (currentCrownNumber - 1) : 0.0;
    for (int n = 1; n <= count; ++n) {
        CrownTrackMarker marker;
        marker.centerX = geometry.inset + geometry.markerSpacing * (n - 1);
        // Only the current marker grows to 13, and the others keep the default 10. With crown
        // number 0 no marker is current and every marker is upcoming.
        if (n == currentCrownNumber) {
            marker.diameter = 13;
            marker.fill = CrownTrackMarker::Fill::current;
        } else {
            marker.fill = n < currentCrownNumber ? CrownTrackMarker::Fill::passed : CrownTrackMarker::Fill::upcoming;
        }
        geometry.markers.append(marker);
    }
    return geometry;
}

QString GPUSummary::badgeImageName() const
{
    // With no crown reached, the first crown's image is shown, and badgeOpacity dims it.
    return QStringLiteral("GPUCR") + QString::number(std::max(progress.crownsReached, 1));
}

double GPUSummary::badgeOpacity() const
{
    return progress.crownsReached >= 1 ? 1.0 : 0.58;
}

QString GPUSummary::currentCrownTitle() const
{
    return progress.crownsReached >= 1 ? QStringLiteral("GPU Crown ") + QString::number(progress.crownsReached)
                                       : QStringLiteral("No Crown");
}

QString GPUSummary::progressionLine() const
{
    return progress.nextCrownNumber ? QStringLiteral("Working towards GPU Crown ") + QString::number(*progress.nextCrownNumber)
                                    : QStringLiteral("Highest configured crown achieved");
}

std::optional<QString> GPUSummary::pointsProgressText() const
{
    // With no next crown the text is dropped. When there is one, nextThreshold is dereferenced
    // too, so the progress must carry both together.
    if (!progress.nextCrownNumber)
        return std::nullopt;
    return QString::number(points) + QStringLiteral(" / ") + QString::number(*progress.nextThreshold)
        + QStringLiteral(" · need ") + QString::number(progress.pointsMissing) + QStringLiteral(" more points for CR")
        + QString::number(*progress.nextCrownNumber);
}

QList<GPUCrownMilestone> GPUSummary::milestones() const
{
    QList<GPUCrownMilestone> result;
    // Five milestones are built whatever the number of thresholds, and each state comes from the
    // progress.
    for (int n = 1; n <= 5; ++n) {
        GPUCrownMilestone milestone;
        milestone.crownNumber = n;
        milestone.state = progress.milestoneState(n);
        milestone.imageName = QStringLiteral("GPUCR") + QString::number(n);
        milestone.label = QStringLiteral("Crown ") + QString::number(n);
        // A crown with no threshold in the list shows a dash, so with four thresholds crown 5
        // reads "—".
        milestone.thresholdText = n <= crownThresholds.size()
            ? QString::number(crownThresholds.at(n - 1)) + QStringLiteral(" pts")
            : QStringLiteral("—");
        switch (milestone.state) {
        case CrownMilestoneState::current:
            milestone.imageOpacity = 1.0;
            milestone.labelTone = MilestoneLabelTone::primary;
            milestone.isLabelSemibold = true;
            break;
        case CrownMilestoneState::passed:
            milestone.imageOpacity = 0.78;
            milestone.labelTone = MilestoneLabelTone::fadedPrimary;
            break;
        case CrownMilestoneState::next:
            milestone.imageOpacity = 0.58;
            // Before any crown is reached the next crown is the first goal, so its label keeps the
            // primary tone; after that it is secondary.
            milestone.labelTone = progress.crownsReached == 0 ? MilestoneLabelTone::primary : MilestoneLabelTone::secondary;
            break;
        case CrownMilestoneState::later:
            milestone.imageOpacity = 0.48;
            milestone.labelTone = MilestoneLabelTone::secondary;
            break;
        }
        result.append(milestone);
    }
    return result;
}

QList<SummaryStatistic> GPUSummary::statistics() const
{
    // Each tile pairs a title, a count and a caption. Only the first caption varies, built by
    // countedText from the image count.
    return {{QStringLiteral("Qualifying results"), qualifyingResults, countedText(imageCount, QStringLiteral(" image"))},
            {QStringLiteral("Qualifying salons"), salonCount, QStringLiteral("recorded GPU credit")},
            {QStringLiteral("GPU salons"), gpuSalonCount, QStringLiteral("double GPU points")},
            {QStringLiteral("Standard salons"), standardSalonCount, QStringLiteral("standard GPU credit")},
            {QStringLiteral("Award results"), awardResultCount, QStringLiteral("medals / HMs / diplomas")}};
}

GPUSummary GPUSummary::make(const GPUStatus &status, const QList<EntryModel *> &qualifyingEntries,
                            const QList<qint64> &crownThresholds)
{
    GPUSummary summary;
    summary.points = status.totalPoints;
    summary.progress = CrownProgress::make(status.totalPoints, crownThresholds);
    summary.crownThresholds = crownThresholds;
    summary.qualifyingResults = qualifyingEntries.size();
    // Images and salons are counted by identifier, so several entries of one image or salon count
    // once. An entry without an image or a salon adds nothing to those counts but still counts as
    // a qualifying result.
    QSet<QString> images;
    QSet<QString> salons;
    QSet<QString> gpuSalons;
    QSet<QString> standardSalons;
    for (const EntryModel *entry : qualifyingEntries) {
        if (const ImageModel *image = entry->image())
            images.insert(image->id());
        if (const SalonModel *salon = entry->salon()) {
            salons.insert(salon->id());
            (salon->hasGPUPatronage() ? gpuSalons : standardSalons).insert(salon->id());
        }
        // An entry whose status is not known adds nothing to the award count.
        if (const std::optional<EntryStatus> result = knownStatus(*entry))
            summary.awardResultCount += isGPUAwardResult(*result) ? 1 : 0;
    }
    summary.imageCount = images.size();
    summary.salonCount = salons.size();
    summary.gpuSalonCount = gpuSalons.size();
    summary.standardSalonCount = standardSalons.size();
    return summary;
}
