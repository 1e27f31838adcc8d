#pragma once

// In-memory records for the engine tests: salons, images and entries owned by one object, with
// the entries kept in the order they were made.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

class TestRecords
{
public:
    // A salon with every patronage off and no scope unless the fields say otherwise. An empty id
    // gets a unique one.
    SalonModel *salon(SalonModel::Fields fields)
    {
        if (fields.id.isEmpty())
            fields.id = QStringLiteral("S%1").arg(m_salons.size() + 1);
        if (fields.name.isEmpty())
            fields.name = QStringLiteral("Salon %1").arg(m_salons.size() + 1);
        m_salons.push_back(SalonModel::create(std::move(fields)));
        return m_salons.back().get();
    }

    ImageModel *image(const QString &title, QString id = {})
    {
        if (id.isEmpty())
            id = QStringLiteral("I%1").arg(m_images.size() + 1);
        m_images.push_back(ImageModel::create({.id = id, .title = title}));
        return m_images.back().get();
    }

    // An entry appended to entries(); an empty id gets a unique one.
    EntryModel *entry(EntryModel::Fields fields)
    {
        if (fields.id.isEmpty())
            fields.id = QStringLiteral("E%1").arg(m_entries.size() + 1);
        m_entries.push_back(EntryModel::create(std::move(fields)));
        m_list.append(m_entries.back().get());
        return m_entries.back().get();
    }

    // count entries with the same result at the same salon.
    void entries(qint64 count, SalonModel *salon, const QString &status,
                 const QString &imageType = QStringLiteral("PI"))
    {
        for (qint64 i = 0; i < count; ++i)
            entry({.entryClassValue = QStringLiteral("Open Colour"),
                   .statusValue = status,
                   .imageTypeValue = imageType,
                   .salon = salon});
    }

    const QList<EntryModel *> &entries() const { return m_list; }

private:
    // Entries are declared last so that they are destroyed before the salons and images.
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
    QList<EntryModel *> m_list;
};

// A UTC instant at noon of the given day unless a time is given.
inline QDateTime utc(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}
