#pragma once

// Reads the countries of many salons in one pass: salons share a few country texts, and each
// distinct stored text is matched against the country list once rather than once per salon.

#include <QHash>
#include <QString>
#include <optional>

#include "models/Country.h"
#include "models/SalonModel.h"

class SalonCountryReader
{
public:
    // SalonModel::country of the salon.
    const std::optional<Country> &country(const SalonModel &salon)
    {
        auto found = m_byText.constFind(salon.countryValue());
        if (found == m_byText.cend())
            found = m_byText.insert(salon.countryValue(), salon.country());
        return *found;
    }

private:
    QHash<QString, std::optional<Country>> m_byText;
};
