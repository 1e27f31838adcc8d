#pragma once

// What the FIAP card hands to the Distinctions window to open the FIAP preflight sheet. Every
// presentation carries a new identifier, so an equal request is presented afresh.

#include <QDateTime>
#include <QUuid>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"

struct FIAPApplicationPreflightPresentation {
    QUuid id = QUuid::createUuid();
    FIAPStatus status;
    FIAPAudit audit;
    FIAPDistinction awardedDistinction = FIAPDistinction::none;
    std::optional<QDateTime> awardedDate;
    std::optional<FIAPDistinction> targetDistinction;
    std::optional<QDateTime> earliestApplicationDate;
};
