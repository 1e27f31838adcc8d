/*
 * Builds the confirmation for deleting salons from the list, and carries out the deletion. make
 * keeps the listed salons whose identifiers are selected, collects their names, totals their
 * entries and gives the request a fresh identifier. The title, button and message texts then read
 * those fields. deleteSalons removes the matching salons from the context and saves.
 */
#include "workspaces/salons/SalonDeletionRequest.h"

#include "models/SalonModel.h"
#include "store/ModelContext.h"

std::optional<SalonDeletionRequest> SalonDeletionRequest::make(const QSet<QString> &ids,
                                                               const QList<SalonModel *> &listedSalons)
{
    if (ids.isEmpty())
        return std::nullopt;
    SalonDeletionRequest request;
    // Selected identifiers that are not in the list are ignored. For example, two selected listed
    // salons with 3 and 0 entries give a request for 2 salons with entryCount 3.
    for (const SalonModel *salon : listedSalons) {
        if (!ids.contains(salon->id()))
            continue;
        request.salonIDs.insert(salon->id());
        request.salonNames.append(salon->name());
        request.entryCount += salon->entries().size();
    }
    if (request.salonIDs.isEmpty())
        return std::nullopt;
    request.id = QUuid::createUuid();
    return request;
}

QString SalonDeletionRequest::title() const
{
    if (salonIDs.size() == 1)
        return QStringLiteral("Delete Salon?");
    return QStringLiteral("Delete %1 Salons?").arg(salonIDs.size());
}

QString SalonDeletionRequest::confirmButtonTitle() const
{
    if (salonIDs.size() == 1)
        return QStringLiteral("Delete Salon");
    return QStringLiteral("Delete %1 Salons").arg(salonIDs.size());
}

QString SalonDeletionRequest::message() const
{
    const QString images = QStringLiteral(" The master images remain in the Images library.");
    if (salonIDs.size() == 1 && !salonNames.isEmpty()) {
        QString sentence;
        // The single-salon sentence follows entryCount: 0 gives "It has no salon entries.", 1
        // gives the singular sentence, and 5 gives "Its 5 salon entries…".
        if (entryCount == 0)
            sentence = QStringLiteral("It has no salon entries.");
        else if (entryCount == 1)
            sentence = QStringLiteral("Its 1 salon entry and recorded result will also be deleted.");
        else
            sentence = QStringLiteral("Its %1 salon entries and recorded results will also be deleted.").arg(entryCount);
        return QStringLiteral("Delete \u201C") + salonNames.first() + QStringLiteral("\u201D?\n\n") + sentence + images;
    }
    // The two arg calls fill %1 with the number of salons and %2 with the entry total, in that
    // order.
    return QStringLiteral("Delete %1 selected salons?\n\nTheir %2 salon entries and recorded results will also be "
                          "deleted.")
               .arg(salonIDs.size())
               .arg(entryCount)
        + images;
}

std::optional<StoreError> deleteSalons(ModelContext &context, const QSet<QString> &ids,
                                       const QList<SalonModel *> &listedSalons)
{
    for (SalonModel *salon : listedSalons) {
        if (ids.contains(salon->id()))
            context.remove(salon);
    }
    auto error = context.save();
    if (error)
        context.rollback();
    return error;
}
