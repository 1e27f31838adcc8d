#pragma once

// What the GPU summary panel shows, derived from the GPU status and the qualifying entries each
// time the card is drawn: the crown header, the points and the way to the next crown, the five
// milestones, the track geometry and the five statistic tiles.

#include <QList>
#include <QString>
#include <optional>

#include "engines/GPUEngine.h"
#include "workspaces/distinctions/shared/CrownProgress.h"

class EntryModel;

// The colour a milestone's label is drawn in.
enum class MilestoneLabelTone { primary, fadedPrimary, secondary };

struct GPUCrownMilestone {
    int crownNumber = 0;
    CrownMilestoneState state = CrownMilestoneState::later;
    // "GPUCR" and the number.
    QString imageName;
    // 1.0 current, 0.78 passed, 0.58 next, 0.48 later.
    double imageOpacity = 0.48;
    // "Crown " and the number.
    QString label;
    MilestoneLabelTone labelTone = MilestoneLabelTone::secondary;
    bool isLabelSemibold = false;
    // The threshold and " pts" ("2500 pts").
    QString thresholdText;
};

// One marker of the crown track.
struct CrownTrackMarker {
    enum class Fill { current, passed, upcoming };
    double centerX = 0;
    double diameter = 10;
    Fill fill = Fill::upcoming;
};

// The GPU crown track in a strip of width W: the faint line starts at `inset` and is
// `trackLength` long; the orange fill is `filledLength` long (0 below crown 2).
struct GPUCrownTrackGeometry {
    double inset = 0;
    double trackLength = 0;
    double markerSpacing = 0;
    double filledLength = 0;
    QList<CrownTrackMarker> markers;

    // inset = W ÷ K × 0.5, length = max(W − 2 inset, 0), spacing = length ÷ max(K − 1, 1);
    // marker n at inset + spacing × (n − 1): 13 points and orange for the current crown C,
    // 10 points for the others. K below 1 counts as 1.
    static GPUCrownTrackGeometry make(double width, int currentCrownNumber, int crownCount);
};

struct GPUSummary {
    qint64 points = 0;
    CrownProgress progress;
    qint64 qualifyingResults = 0;
    qint64 imageCount = 0;
    qint64 salonCount = 0;
    qint64 gpuSalonCount = 0;
    qint64 standardSalonCount = 0;
    qint64 awardResultCount = 0;
    QList<qint64> crownThresholds;

    // "GPUCR" and the crowns reached, "GPUCR1" with none.
    QString badgeImageName() const;
    // 1 with a crown, 0.58 without.
    double badgeOpacity() const;
    // "GPU Crown R" or "No Crown".
    QString currentCrownTitle() const;
    // "Working towards GPU Crown N" or "Highest configured crown achieved".
    QString progressionLine() const;
    // "P / next · need M more points for CRN"; none without a next crown.
    std::optional<QString> pointsProgressText() const;
    // The five milestones, crowns 1 to 5.
    QList<GPUCrownMilestone> milestones() const;
    // Qualifying results, qualifying salons, GPU salons, standard salons, award results.
    QList<SummaryStatistic> statistics() const;

    static GPUSummary make(const GPUStatus &status, const QList<EntryModel *> &qualifyingEntries,
                           const QList<qint64> &crownThresholds);
};
