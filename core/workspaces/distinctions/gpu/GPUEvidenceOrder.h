#pragma once

// The order of the GPU Crown workbook's evidence rows: older years first, then by salon and by
// title in the localized case-insensitive order. The GPU patronage flag plays no part.

#include <QList>

#include "documents/GPUCrownWorkbookSnapshot.h"

// One evidence row with whether its salon has GPU patronage (which decides its sheet later).
struct GPUEvidenceRow {
    bool hasGPUPatronage = false;
    GPUCrownEvidenceRecord record;
};

bool gpuEvidenceRowPrecedes(const GPUEvidenceRow &a, const GPUEvidenceRow &b);

// Sorts stably in place; each salon and title text is ranked once per call.
void sortGPUEvidenceRows(QList<GPUEvidenceRow> &rows);
