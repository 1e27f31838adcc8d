#pragma once

// A salon's stored fields as a value: what a draft and an edit session's working copy hold.

#include <optional>

#include "models/Country.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"

using SalonFields = SalonModel::Fields;

// The fields of a salon as stored now.
SalonFields salonFieldsOf(const SalonModel &salon);

// Writes the editable fields into the salon through its setters (the identifier and the judging
// and results dates, which the windows never edit, are left alone).
void writeSalonFields(SalonModel &salon, const SalonFields &fields);

// The country a country text reads as: absent when blank, else its canonical country, else the
// trimmed text as typed.
std::optional<Country> countryOf(const QString &countryValue);

// The scope a scope text reads as: absent when empty or not exactly one of the four scopes.
std::optional<IAAPEventType> scopeOf(const QString &iaapTypeValue);
