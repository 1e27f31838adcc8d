#pragma once

// A synthetic but realistic photographer's career as a backup document: salons across the years
// and countries with FIAP, PSA, GPU, BPE, IAAP and UKICPG patronages and references, master
// images with generated photographs, and entries with a realistic spread of classes, results and
// scores. The same options give the same document, byte for byte once encoded.

#include <QByteArray>

#include "backup/BackupDocument.h"

struct CareerOptions {
    qint64 entries = 1000;
    // Master images; 0 chooses one for every twenty entries (at least one).
    qint64 images = 0;
    // How many of the images carry a photograph (the first ones).
    qint64 photographs = 0;
    // The approximate size of each photograph in bytes (a JPEG).
    qint64 photographBytes = 16 * 1024;
    quint32 seed = 1;
};

namespace CareerGenerator {

BackupDocument generate(const CareerOptions &options);

// A JPEG photograph of roughly the given size, different for every seed.
QByteArray photograph(quint32 seed, qint64 approximateBytes);

} // namespace CareerGenerator
