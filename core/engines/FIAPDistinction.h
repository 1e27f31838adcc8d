#pragma once

// The ladder of FIAP distinctions, lowest first. The raw value is the display title, the text
// stored in the settings and the value's identity.

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

enum class FIAPDistinction {
    none,
    nfiap,
    afiap,
    efiap,
    efiapBronze,
    efiapSilver,
    efiapGold,
    efiapPlatinum,
    efiapDiamond1,
    efiapDiamond2,
    efiapDiamond3,
    efiapDiamond4,
    efiapDiamond5,
    efiapDiamond6,
    efiapDiamond7,
    efiapDiamond8,
};

// The display title, e.g. "Novice FIAP (NFIAP)"; "No Distinction" for none.
QString rawValue(FIAPDistinction value);

template <> const QList<FIAPDistinction> &allCases<FIAPDistinction>();

// The short code, e.g. "NFIAP" or "EFIAP/d1"; "None" for none.
QString shortCode(FIAPDistinction value);

// The letters written after a name, e.g. "EFIAP/g"; absent for none.
std::optional<QString> postNominalLetters(FIAPDistinction value);
