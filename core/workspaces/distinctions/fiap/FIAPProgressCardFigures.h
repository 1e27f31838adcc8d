#pragma once

// Everything the FIAP card shows, computed once per refresh from the entries, the three FIAP
// award settings and the present moment: the standing, the application status, the next target,
// the three requirement meters and the two optional rows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightPresentation.h"
#include "workspaces/distinctions/fiap/FIAPDashboardMetric.h"

struct FIAPProgressCardFigures {
    // The application work row: the target's photographs, the requirement and how many qualify.
    struct WorkRow {
        QString title;
        QString summary;
        QString availableText;
        // True when the qualifying works reach the required number (the text is then green).
        bool isReached = false;
    };
    // The record counts row, shown when the application rules leave records out.
    struct CountsRow {
        QString recordedText;
        QString eligibleText;
        // Only when records are capped.
        std::optional<QString> excludedText;
    };

    FIAPDistinction awardedDistinction = FIAPDistinction::none;
    // True when the stored text names a distinction other than none.
    bool isDistinctionRecorded = false;
    std::optional<QDateTime> awardDate;
    std::optional<FIAPDistinction> targetDistinction;
    FIAPStatus status;
    FIAPAudit audit;
    std::optional<FIAPRequirementProgress> targetProgress;
    std::optional<QDateTime> earliestApplicationDate;

    QString awardedDistinctionText;
    std::optional<QString> awardedDistinctionDetailText;
    // "Edit…" once a distinction is recorded, else "Record FIAP Award…".
    QString awardButtonTitle;
    QString applicationStatusText;
    QString applicationStatusDetailText;
    QString nextTargetText;
    QString nextTargetDetailText;
    QList<FIAPDashboardMetric> metrics;
    std::optional<WorkRow> workRow;
    std::optional<CountsRow> countsRow;

    // The value that opens the preflight sheet; a new identifier on every call.
    FIAPApplicationPreflightPresentation preflightPresentation() const;
};

// The one-year rule: the award instant plus one calendar year in the local calendar, at the same
// local time of day (29 February gives 28 February of the next year).
QDateTime fiapEarliestApplicationDate(const QDateTime &awardDate);
