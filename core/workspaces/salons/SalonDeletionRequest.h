#pragma once

// A pending Delete Salon confirmation, its texts, and the deletion itself.

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

#include "store/StoreError.h"

class ModelContext;
class SalonModel;

struct SalonDeletionRequest {
    QUuid id;
    QSet<QString> salonIDs;
    // The names as stored, in list order.
    QList<QString> salonNames;
    qint64 entryCount = 0;

    // The request for the listed salons whose identifiers are in the set, in list order; none
    // when the set names no listed salon.
    static std::optional<SalonDeletionRequest> make(const QSet<QString> &ids, const QList<SalonModel *> &listedSalons);

    // "Delete Salon?" or "Delete 2 Salons?"
    QString title() const;
    QString message() const;
    // "Delete Salon" or "Delete 2 Salons"
    QString confirmButtonTitle() const;
};

// Deletes the listed salons with these identifiers (their entries go with them; master images
// stay) and saves. A failed save rolls the context back and returns the error.
std::optional<StoreError> deleteSalons(ModelContext &context, const QSet<QString> &ids,
                                       const QList<SalonModel *> &listedSalons);
