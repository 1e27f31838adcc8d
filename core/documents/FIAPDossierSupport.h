#pragma once

// Small operations the FIAP dossier shares with the screens: the applicant's sex as the official
// form asks for it, the next distinction to apply for, the awarded distinction from the settings,
// the country names and codes that the official workbook accepts, and how many evidence rows its
// Page C holds.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "engines/FIAPDistinction.h"
#include "models/RawValueEnum.h"

class UserDefaults;

// The applicant's sex on the official form; stored under "settings.photographer.fiap.sex".
enum class FIAPFormSex { notSpecified, male, female };

QString rawValue(FIAPFormSex value);
template <> const QList<FIAPFormSex> &allCases<FIAPFormSex>();

// The distinction to apply for next: for none, AFIAP when the first-application target is exactly
// AFIAP and NFIAP otherwise; else the next rung of the ladder, none after EFIAP/d8.
std::optional<FIAPDistinction> nextApplicationTarget(FIAPDistinction awarded, FIAPDistinction firstApplicationTarget);

// The awarded distinction stored under "settings.photographer.fiap.awardedDistinction"; a text
// that is absent or names no distinction gives none.
FIAPDistinction awardedFromSettings(const UserDefaults &defaults);

namespace FIAPDossierGenerator {

// The evidence rows of the official Page C sheet: a dossier with more evidence records cannot be
// written, and the application screens say so before the dossier is asked for.
inline constexpr qsizetype pageCEvidenceRowLimit = 1500;

// The canonical country name of a text for the official workbook; none for a blank text, for
// "UK", "U.K." and "United Kingdom" in any case (which could be any of four countries), and for a
// text that names no country.
std::optional<QString> unambiguousCountryName(const QString &text);

// The three-digit UN M49 code ("004", leading zeros kept) of a country text: an exact name of the
// official table, else the table entry of its canonical country; none otherwise.
std::optional<QString> officialCountryCode(const QString &text);

// The official names and their codes.
const QHash<QString, QString> &officialCountryCodes();

// The resource path of the official workbook template, or none when it is not built in.
std::optional<QString> templatePath();

} // namespace FIAPDossierGenerator
