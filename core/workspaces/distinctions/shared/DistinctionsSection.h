#pragma once

// The federations of the Distinctions section's sidebar, in sidebar order. The raw value is what
// the window stores and compares; a stored text that matches no case gives none, and each reader
// supplies its own fallback (FIAP).

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"
#include "workspaces/AppNavigationState.h"

enum class DistinctionsSection { fiap, psa, iaap, gpu, bpe, ukicpg };

QString rawValue(DistinctionsSection section);
template <> const QList<DistinctionsSection> &allCases<DistinctionsSection>();

// The symbol name of the sidebar row; none for UKICPG, whose icon is drawn.
std::optional<QString> systemImage(DistinctionsSection section);

// The application-wide counterparts, converted through equal raw values.
AppDistinctionSection toAppDistinctionSection(DistinctionsSection section);
DistinctionsSection fromAppDistinctionSection(AppDistinctionSection section);
