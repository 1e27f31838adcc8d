#pragma once

// Records made in memory, without a store, for the benchmarks that time engines and card models
// over them: the records are owned here and `entries` lists the entries as the engines take them.

#include <QList>
#include <memory>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

struct RecordsInMemory {
    std::vector<std::shared_ptr<ImageModel>> images;
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<EntryModel>> entryRecords;
    QList<EntryModel *> entries;
};
