#pragma once

// What the BPE summary panel shows, derived from the BPE status, the post-crown progress and the
// qualifying entries each time the card is drawn: the level header, the points and the way to
// the next crown, the five crown milestones, the track geometry, the five tiles and the ABPE and
// FBPE blocks.

#include <QList>
#include <QString>
#include <optional>

#include "engines/BPEEngine.h"
#include "workspaces/distinctions/shared/CrownProgress.h"

class EntryModel;

struct BPECrownMilestone {
    int crownNumber = 0;
    CrownMilestoneState state = CrownMilestoneState::later;
    // "crown.fill" for a reached crown, "crown" otherwise; gold when reached.
    QString symbolName;
    bool isReached = false;
    // 1.0 current, 0.78 passed, 0.58 next, 0.48 later.
    double opacity = 0.48;
    // "BPE" and the number and "*"; gold only for the highest crown reached.
    QString label;
    bool isLabelGold = false;
    // "25 pts".
    QString thresholdText;
};

// The BPE crown track in a block of width W: the faint line from `inset`, `trackWidth` long; the
// gold fill `filledWidth` long; marker c at inset + T × (c − 1) × 0.25, gold when reached.
struct BPECrownTrackGeometry {
    struct Marker {
        double centerX = 0;
        bool isReached = false;
    };
    double inset = 0;
    double trackWidth = 0;
    double filledWidth = 0;
    QList<Marker> markers;

    static BPECrownTrackGeometry make(double width, int crownsReached);
};

// One ABPE or FBPE requirement column.
struct BPEPostCrownColumn {
    QString label;
    qint64 current = 0;
    qint64 required = 0;

    // "current / required".
    QString countText() const;
    // current ÷ required, capped at 1; 1 when nothing is required.
    double ratio() const;
};

struct BPEPostCrownBlock {
    // "ABPE progress" or "FBPE progress".
    QString title;
    bool isEligible = false;
    // "Eligible to apply" or "In progress".
    QString stateText;
    QList<BPEPostCrownColumn> columns;
};

// The prerequisite is met and every count reaches its requirement.
bool isPostCrownEligible(const BPEPostCrownRequirementProgress &progress);

struct BPESummary {
    qint64 points = 0;
    BPELevel currentLevel = BPELevel::noCrown;
    CrownProgress progress;
    qint64 imageCount = 0;
    qint64 salonCount = 0;
    qint64 awardResultCount = 0;
    QList<qint64> thresholds;
    BPEPostCrownStatus postCrown;

    bool hasCrown() const { return progress.crownsReached >= 1; }
    // The level's raw value ("No Crown", "BPE1*" …).
    QString levelTitle() const;
    // "Working towards BPE3*" or "BPE5* achieved".
    QString progressionLine() const;
    // "P / next · need M more for BPEN*"; none without a next crown.
    std::optional<QString> pointsProgressText() const;
    QList<BPECrownMilestone> milestones() const;
    QList<SummaryStatistic> statistics() const;

    // Shown only once the ABPE prerequisite is met.
    bool showsPostCrownSection() const;
    // The ABPE block, then the FBPE block when its prerequisite is met.
    QList<BPEPostCrownBlock> postCrownBlocks() const;
    // "N awarded work(s) excluded because they had BPE awards before ABPE."; none for 0 or
    // without the FBPE block.
    std::optional<QString> exclusionNote() const;

    static BPESummary make(const BPEStatus &status, const BPEPostCrownStatus &postCrown,
                           const QList<EntryModel *> &qualifyingEntries, const QList<qint64> &thresholds);
};
