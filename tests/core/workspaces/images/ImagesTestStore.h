/*
 * Gives each test its own temporary folder holding both the store file and the defaults file, and
 * opens the model container on that store in the constructor. The add helpers each build one
 * record with a fresh UUID and fixed times, insert it and save at once. That way the record is
 * already in the store file before a test fetches it or installs a failure trigger through a
 * second SQLite connection. Triggers written this way stay in the file for the rest of that test.
 */
#pragma once

// A small record store for the Images tests: images, salons and entries made in a few calls,
// temporary defaults, the navigation state and scripted alerts, and SQL triggers that make the
// next save fail.

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ScriptedPresenters.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"

struct ImagesTestStore {
    // Declared first so it is constructed before defaults takes a path from it, and destroyed
    // last, after the container and defaults whose files live inside it.
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    ScriptedAlertPresenter alerts;

    ImagesTestStore()
    {
        StoreError error;
        container = ModelContainer::open(storePath(), &error);
        // The error description is attached to the failed expectation so the test output shows why
        // the store did not open.
        EXPECT_TRUE(container) << error.description().toStdString();
    }

    QString storePath() const { return folder.filePath(QStringLiteral("VelorineV2.store")); }
    ModelContext &context() { return container->mainContext(); }

    ImageModel *addImage(const QString &title, const QString &fileName = {},
                         std::optional<QByteArray> photograph = std::nullopt)
    {
        // Every image gets the same dateAdded, 5 March 2025 10:00 UTC, so no test depends on the
        // clock.
        auto image = ImageModel::create({.id = TextServices::newUUIDString(),
                                         .title = title,
                                         .originalFilename = fileName,
                                         .thumbnailData = photograph,
                                         .dateAdded = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC)});
        context().insert(image);
        // save() is expected to return a false value here; each record is saved alone so it
        // reaches the store file immediately.
        EXPECT_FALSE(context().save());
        return image.get();
    }

    SalonModel *addSalon(const QString &name, std::optional<QDate> closing, const QString &country = QStringLiteral("France"))
    {
        auto salon = SalonModel::create({.id = TextServices::newUUIDString(),
                                         .name = name,
                                         .countryValue = country,
                                         .closingDate = closing ? std::optional<QDateTime>(QDateTime(*closing, QTime(12, 0), Qt::UTC))
                                                                : std::nullopt,
                                         .hasFIAPPatronage = true});
        context().insert(salon);
        EXPECT_FALSE(context().save());
        return salon.get();
    }

    EntryModel *addEntry(ImageModel *image, SalonModel *salon, const QString &status,
                         std::optional<qint64> score = std::nullopt, const QDate &entered = QDate(2025, 1, 1))
    {
        // Class Nature, image type PI and 09:00 UTC on the entry day are fixed; only status,
        // score, day and the linked image and salon vary.
        auto entry = EntryModel::create({.id = TextServices::newUUIDString(),
                                         .entryClassValue = QStringLiteral("Nature"),
                                         .score = score,
                                         .statusValue = status,
                                         .imageTypeValue = QStringLiteral("PI"),
                                         .entryDate = QDateTime(entered, QTime(9, 0), Qt::UTC),
                                         .image = image,
                                         .salon = salon});
        context().insert(entry);
        EXPECT_FALSE(context().save());
        return entry.get();
    }

    // Runs SQL on the store file through a connection of its own (to add failure triggers).
    void executeOnStore(const QString &sql)
    {
        sqlite3 *handle = nullptr;
        // Opening read-write without SQLITE_OPEN_CREATE needs the store file to exist already.
        ASSERT_EQ(sqlite3_open_v2(storePath().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char *message = nullptr;
        // On failure sqlite3_exec allocates message, which is appended to the failed expectation
        // and then released; sqlite3_free also accepts the null left by a successful statement.
        EXPECT_EQ(sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(handle);
    }

    // Every later write of the kind ("INSERT", "UPDATE", "DELETE") on the table fails.
    void failWrites(const QString &kind, const QString &table)
    {
        // For example failWrites("UPDATE", "image") creates trigger injected_UPDATE_image BEFORE
        // UPDATE ON image, whose RAISE(ABORT) aborts each such statement. Calling it twice with
        // the same pair fails the expectation because the trigger name already exists.
        executeOnStore(QStringLiteral("CREATE TRIGGER injected_%1_%2 BEFORE %1 ON %2 "
                                      "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                           .arg(kind, table));
    }
};
