#pragma once

// One photograph of the FIAP application evidence: the qualifying records of one image, newest
// salon first, with whether it is one of the chosen submission photographs.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "engines/FIAPResultRecord.h"

class ImageModel;

struct FIAPApplicationEvidenceWork {
    QString id;
    QString imageTitle;
    // The image of the first record after ordering, whose photograph the views draw through the
    // thumbnail cache (a work keeps no photograph's bytes); null without one.
    const ImageModel *image = nullptr;
    QList<FIAPResultRecord> records;
    bool isSubmissionPhotograph = false;

    // Distinct country texts among the records (canonically equal texts count once; case counts).
    qint64 countryCount() const;
    // Those texts in code-point order joined with ", "; "No countries" without any.
    QString countriesText() const;
    // "<n> evidence record(s) · <m> countr(y|ies)".
    QString captionText() const;
};

// One work per image that has records, the records newest salon first, the works by image title
// (case-insensitive, locale-aware, stable). The set only marks the submission photographs.
QList<FIAPApplicationEvidenceWork> makeEvidenceWorks(const QList<FIAPResultRecord> &records,
                                                     const QSet<QString> &selectedImageIDs);
