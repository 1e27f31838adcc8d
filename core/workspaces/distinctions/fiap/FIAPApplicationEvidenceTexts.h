#pragma once

// The texts of one FIAP result in the application evidence and dossier steps.

#include <QString>
#include <QStringList>
#include <optional>

#include "engines/FIAPResultRecord.h"

namespace FIAPApplicationEvidenceTexts {

// The salon ("No salon" without one), country, reference and result, the blank ones left out,
// joined with " · ".
QString representativeOptionLabel(const FIAPResultRecord &record);
// The FIAP award (medal or ribbon, else nothing), reference and country joined the same way;
// "Representative result not selected" without a representative.
QString representativeSummary(const std::optional<FIAPResultRecord> &representative);
// The five cells of an evidence record row: salon, country, date (closing date, else patronage
// year, else "—"), reference ("—" when empty) and result.
QStringList recordCells(const FIAPResultRecord &record);

} // namespace FIAPApplicationEvidenceTexts
