#pragma once

// The FIAP status and audit of a set of entries towards one target, worked out once for whoever
// next needs the same figures of the same entries.

#include <optional>

#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"

struct FIAPTargetEvaluation {
    std::optional<FIAPDistinction> target;
    FIAPStatusAndAudit evaluated;
};
