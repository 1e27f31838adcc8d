#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/store/StoreTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime addedAt(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);

// A photograph long enough to take pages of its own, made of a text that nothing else in the
// file holds.
QByteArray markedPhotograph(const QByteArray &mark)
{
    return mark.repeated(4000);
}

using ReplacedPhotographPages = StoreTest;

// A replacement (a restore) does not zero the pages it frees, since it writes its own records into
// them at once; every save after it clears freed pages again, as the store does by default.
TEST_F(ReplacedPhotographPages, ASaveAfterAReplacementClearsThePhotographsItDeletes)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    for (const QString &id : {u"OLD-1"_s, u"OLD-2"_s})
        context.insert(ImageModel::create({.id = id, .title = id, .thumbnailData = markedPhotograph("OLD PHOTOGRAPH "),
                                           .dateAdded = addedAt}));
    ASSERT_EQ(context.save(), std::nullopt);

    context.removeAll();
    context.insert(ImageModel::create({.id = u"NEW-1"_s, .title = u"New"_s, .dateAdded = addedAt}));
    ASSERT_EQ(context.save([](const StoreCounts &) { return true; },
                           [](const ImageModel &) {
                               return std::optional(
                                   ModelContext::SourcedPhotograph{markedPhotograph("RESTORED PHOTOGRAPH "), {}});
                           }),
              std::nullopt);

    const QList<ImageModel *> images = context.fetchImages();
    ASSERT_EQ(images.size(), 1);
    context.remove(images.first());
    ASSERT_EQ(context.save(), std::nullopt);
    container.reset();

    ASSERT_FALSE(QFileInfo::exists(storePath() + u"-wal"_s));
    const QByteArray file = fileBytes(storePath());
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains("RESTORED PHOTOGRAPH "));
}

} // namespace
