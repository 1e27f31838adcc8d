#pragma once

// The values the progress cards hand to the Distinctions window to open a review sheet. Each is
// made with a new identifier, so a sheet is presented afresh even for an equal request.

#include <QString>
#include <QUuid>
#include <functional>

#include "documents/BPECrownApplicationPDFGenerator.h"
#include "models/Vocabulary.h"
#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightPresentation.h"

struct GPUApplicationReviewPresentation {
    QUuid id = QUuid::createUuid();
    GPUCrownApplicationReviewSnapshot snapshot;
    // Opens the save panel and writes the workbook; run after the sheet has closed.
    std::function<void()> generateWorkbook;
};

struct BPEApplicationReviewPresentation {
    QUuid id = QUuid::createUuid();
    BPECrownApplicationPDFSnapshot snapshot;
    QString givenNames;
    QString surname;
};

struct PSAApplicationReviewPresentation {
    QUuid id = QUuid::createUuid();
    // The first applicable path, PID Colour.
    PSAStarPath initialPath = PSAStarPath::pidColour;
};
