#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DeferredRelease.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// How many of this process's descriptors refer to `path` (a removed file shows as "path (deleted)").
int descriptorsReferringTo(const QString &path)
{
    int count = 0;
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString &name : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(name)).startsWith(path))
            ++count;
    }
    return count;
}

} // namespace

TEST(DeferredRelease, HoldsARemovedFileUntilItIsDestroyedAndThenLetsGoOfIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"large.bin"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1 << 20, 'x'));
    }
    {
        const DeferredRelease release(path);
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_FALSE(QFile::exists(path));
        // The removed file is still held.
        EXPECT_EQ(descriptorsReferringTo(path), 1);
    }
    DeferredRelease::waitForReleases();
    EXPECT_EQ(descriptorsReferringTo(path), 0);

    // A file that is not there holds nothing, and letting go of nothing is harmless.
    {
        const DeferredRelease missing(folder.filePath(u"missing.bin"_s));
    }
    DeferredRelease::waitForReleases();
}
