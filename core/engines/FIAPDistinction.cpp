/*
 * Maps each FIAP distinction to its display title, its short code and its post-nominal letters,
 * and lists the ladder lowest first. The three mappings are separate switches over the same
 * enumerators. Adding a distinction therefore means adding a case to each switch and an entry to
 * the case list. postNominalLetters is built on shortCode, so the letters and the code match for
 * every distinction except none.
 */
#include "engines/FIAPDistinction.h"

// Per the header, this title is also the stored text and the value's identity, so changing a
// string here changes what the settings hold. Each title carries its short code in brackets, e.g.
// "Excellence FIAP Gold (EFIAP/g)".
QString rawValue(FIAPDistinction value)
{
    switch (value) {
    case FIAPDistinction::none: return QStringLiteral("No Distinction");
    case FIAPDistinction::nfiap: return QStringLiteral("Novice FIAP (NFIAP)");
    case FIAPDistinction::afiap: return QStringLiteral("Artist FIAP (AFIAP)");
    case FIAPDistinction::efiap: return QStringLiteral("Excellence FIAP (EFIAP)");
    case FIAPDistinction::efiapBronze: return QStringLiteral("Excellence FIAP Bronze (EFIAP/b)");
    case FIAPDistinction::efiapSilver: return QStringLiteral("Excellence FIAP Silver (EFIAP/s)");
    case FIAPDistinction::efiapGold: return QStringLiteral("Excellence FIAP Gold (EFIAP/g)");
    case FIAPDistinction::efiapPlatinum: return QStringLiteral("Excellence FIAP Platinum (EFIAP/p)");
    case FIAPDistinction::efiapDiamond1: return QStringLiteral("Excellence FIAP Diamond 1 (EFIAP/d1)");
    case FIAPDistinction::efiapDiamond2: return QStringLiteral("Excellence FIAP Diamond 2 (EFIAP/d2)");
    case FIAPDistinction::efiapDiamond3: return QStringLiteral("Excellence FIAP Diamond 3 (EFIAP/d3)");
    case FIAPDistinction::efiapDiamond4: return QStringLiteral("Excellence FIAP Diamond 4 (EFIAP/d4)");
    case FIAPDistinction::efiapDiamond5: return QStringLiteral("Excellence FIAP Diamond 5 (EFIAP/d5)");
    case FIAPDistinction::efiapDiamond6: return QStringLiteral("Excellence FIAP Diamond 6 (EFIAP/d6)");
    case FIAPDistinction::efiapDiamond7: return QStringLiteral("Excellence FIAP Diamond 7 (EFIAP/d7)");
    case FIAPDistinction::efiapDiamond8: return QStringLiteral("Excellence FIAP Diamond 8 (EFIAP/d8)");
    }
    // Reached only for a value outside the enumerators, which gets an empty title.
    return {};
}

template <>
const QList<FIAPDistinction> &allCases<FIAPDistinction>()
{
    // The ladder order, lowest first, matching the enum's declaration order; it holds sixteen
    // values from none to efiapDiamond8.
    static const QList<FIAPDistinction> cases = {
        FIAPDistinction::none,          FIAPDistinction::nfiap,         FIAPDistinction::afiap,
        FIAPDistinction::efiap,         FIAPDistinction::efiapBronze,   FIAPDistinction::efiapSilver,
        FIAPDistinction::efiapGold,     FIAPDistinction::efiapPlatinum, FIAPDistinction::efiapDiamond1,
        FIAPDistinction::efiapDiamond2, FIAPDistinction::efiapDiamond3, FIAPDistinction::efiapDiamond4,
        FIAPDistinction::efiapDiamond5, FIAPDistinction::efiapDiamond6, FIAPDistinction::efiapDiamond7,
        FIAPDistinction::efiapDiamond8,
    };
    return cases;
}

// Diamond levels are written d1 to d8 after "EFIAP/". For none this returns the word "None", a
// real text, which is why postNominalLetters has to test for none itself.
QString shortCode(FIAPDistinction value)
{
    switch (value) {
    case FIAPDistinction::none: return QStringLiteral("None");
    case FIAPDistinction::nfiap: return QStringLiteral("NFIAP");
    case FIAPDistinction::afiap: return QStringLiteral("AFIAP");
    case FIAPDistinction::efiap: return QStringLiteral("EFIAP");
    case FIAPDistinction::efiapBronze: return QStringLiteral("EFIAP/b");
    case FIAPDistinction::efiapSilver: return QStringLiteral("EFIAP/s");
    case FIAPDistinction::efiapGold: return QStringLiteral("EFIAP/g");
    case FIAPDistinction::efiapPlatinum: return QStringLiteral("EFIAP/p");
    case FIAPDistinction::efiapDiamond1: return QStringLiteral("EFIAP/d1");
    case FIAPDistinction::efiapDiamond2: return QStringLiteral("EFIAP/d2");
    case FIAPDistinction::efiapDiamond3: return QStringLiteral("EFIAP/d3");
    case FIAPDistinction::efiapDiamond4: return QStringLiteral("EFIAP/d4");
    case FIAPDistinction::efiapDiamond5: return QStringLiteral("EFIAP/d5");
    case FIAPDistinction::efiapDiamond6: return QStringLiteral("EFIAP/d6");
    case FIAPDistinction::efiapDiamond7: return QStringLiteral("EFIAP/d7");
    case FIAPDistinction::efiapDiamond8: return QStringLiteral("EFIAP/d8");
    }
    return {};
}

std::optional<QString> postNominalLetters(FIAPDistinction value)
{
    // Every distinction but none is written with its short code.
    if (value == FIAPDistinction::none)
        return std::nullopt;
    // For example, efiapDiamond3 yields "EFIAP/d3".
    return shortCode(value);
}
