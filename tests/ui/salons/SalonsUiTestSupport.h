/*
 * Fixture for the Salons window tests. It opens a store file in the TestServices folder, adds
 * images, salons and entries to that store's main context, and shows a SalonsView wired to the
 * same container. Tests add records, call save() so the store holds them, and then call show().
 * show() replaces any earlier view, and resetting view destroys it.
 */
#pragma once

// A Salons section over a small record store in a temporary folder, for window tests.

#include <QTest>
#include <memory>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "salons/SalonsView.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

class SalonsViewTest : public ::testing::Test
{
protected:
    TestServices app;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SalonsView> view;

    SalonsViewTest()
    {
        StoreError error;
        container = ModelContainer::open(app.folder.filePath(QStringLiteral("salons.store")), &error);
    }

    ModelContext &context() { return container->mainContext(); }

    // Starts from the test services and points them at this fixture's container, so the view reads
    // and writes the store the test fills.
    AppServices services()
    {
        AppServices result = app.services();
        result.container = container.get();
        return result;
    }

    // Each record gets a fresh UUID, so tests can add several images or salons with the same title
    // or name.
    ImageModel *addImage(const QString &title)
    {
        auto image = ImageModel::create({.id = TextServices::newUUIDString(), .title = title,
                                         .dateAdded = QDateTime::currentDateTimeUtc()});
        context().insert(image);
        return image.get();
    }

    SalonModel *addSalon(SalonModel::Fields fields)
    {
        // Any id the caller put in fields is overwritten, so two salons built from identical
        // fields are still distinct records.
        fields.id = TextServices::newUUIDString();
        auto salon = SalonModel::create(std::move(fields));
        context().insert(salon);
        return salon.get();
    }

    // Links the entry to its salon and image through its fields; image may be null for an entry
    // with no photograph. The class and image type are fixed, the score defaults to none and the
    // title to empty.
    EntryModel *addEntry(SalonModel *salon, ImageModel *image, const QString &status,
                         std::optional<qint64> score = std::nullopt, const QString &title = {})
    {
        auto entry = EntryModel::create({.id = TextServices::newUUIDString(),
                                         .submittedTitle = title,
                                         .entryClassValue = QStringLiteral("Open Colour"),
                                         .score = score,
                                         .statusValue = status,
                                         .imageTypeValue = QStringLiteral("PI"),
                                         .entryDate = QDateTime::currentDateTimeUtc(),
                                         .image = image,
                                         .salon = salon});
        return entry.get();
    }

    // Fails the test when the context's save returns a true value. Being an ASSERT inside a void
    // helper, it returns only from this helper, not from the calling test.
    void save() { ASSERT_FALSE(context().save()); }

    // Replaces the view, so any earlier one is destroyed first. The fixed 1400 by 800 size gives
    // every run the same geometry for the layout-dependent checks.
    SalonsView &show()
    {
        AppServices all = services();
        view = std::make_unique<SalonsView>(all, DraftFlagBinding::salonDraft(app.navigation));
        view->resize(1400, 800);
        view->show();
        return *view;
    }
};
