/*
 * SalonsStoreTest opens a store through StoreTest and works in its main context. The builders only
 * insert models into the context, so a test calls saveOrFail to write them. failWritesTo,
 * storedCount and storedText go through a separate SqlProbe connection on storePath, bypassing the
 * context. A probe therefore reads only what has been saved, and installed triggers make later
 * saves of that table fail.
 */
#pragma once

// A small record store in a temporary folder for the Salons logic tests, with builders for
// images, salons and entries and a way to make the next save fail.

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "core/store/StoreTestSupport.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"

class SalonsStoreTest : public StoreTest
{
protected:
    // container is declared before context because context is a reference into the container's
    // main context; members initialize in declaration order.
    std::unique_ptr<ModelContainer> container = openStore();
    ModelContext &context = container->mainContext();

    // An empty id gets a fresh UUID. The fixed dateAdded keeps the image rows the same on every
    // run.
    ImageModel *addImage(const QString &title, const QString &id = {})
    {
        auto image = ImageModel::create({.id = id.isEmpty() ? TextServices::newUUIDString() : id,
                                         .title = title,
                                         .dateAdded = QDateTime(QDate(2026, 1, 1), QTime(), Qt::UTC)});
        context.insert(image);
        return image.get();
    }

    // As with images, an empty id in the fields is replaced by a fresh UUID before the salon is
    // created.
    SalonModel *addSalon(SalonModel::Fields fields)
    {
        if (fields.id.isEmpty())
            fields.id = TextServices::newUUIDString();
        auto salon = SalonModel::create(std::move(fields));
        context.insert(salon);
        return salon.get();
    }

    // Only status, score and submitted title vary between entries; class, image type and entry
    // date are fixed, so sorting and counting tests depend only on the values a test passes.
    EntryModel *addEntry(SalonModel *salon, ImageModel *image, const QString &status,
                         std::optional<qint64> score = std::nullopt, const QString &submittedTitle = {})
    {
        auto entry = EntryModel::create({.id = TextServices::newUUIDString(),
                                         .submittedTitle = submittedTitle,
                                         .entryClassValue = QStringLiteral("Open Colour"),
                                         .score = score,
                                         .statusValue = status,
                                         .imageTypeValue = QStringLiteral("PI"),
                                         .entryDate = QDateTime(QDate(2026, 2, 1), QTime(), Qt::UTC),
                                         .image = image,
                                         .salon = salon});
        context.insert(entry);
        return entry.get();
    }

    void saveOrFail()
    {
        auto error = context.save();
        // An ASSERT in a void helper returns from the helper only, and the calling test goes on
        // after a failed save.
        ASSERT_FALSE(error) << error->description().toStdString();
    }

    // Every later write to the table fails inside the store.
    void failWritesTo(const char *table)
    {
        SqlProbe probe(storePath());
        const QByteArray sql = QByteArray("CREATE TRIGGER fail_insert_") + table + " BEFORE INSERT ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END; CREATE TRIGGER fail_update_" + table
            + " BEFORE UPDATE ON " + table + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END; "
            + "CREATE TRIGGER fail_delete_" + table + " BEFORE DELETE ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;";
        probe.execute(sql.constData());
    }

    // Counts through its own connection, so only saved rows are counted.
    qint64 storedCount(const char *table)
    {
        SqlProbe probe(storePath());
        return probe.integer((QByteArray("SELECT count(*) FROM ") + table).constData());
    }

    // Returns the text of the query's result through its own connection, so it shows what is
    // stored, not what is pending in the context.
    QString storedText(const QByteArray &sql)
    {
        SqlProbe probe(storePath());
        return probe.text(sql.constData());
    }
};
