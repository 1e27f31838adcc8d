#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/AtomicFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AtomicFileTest, WritesANewFileAndReplacesAnOldOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Velorine Backup.velorinebackup"_s);
    EXPECT_FALSE(AtomicFile::write(path, "first").has_value());
    EXPECT_EQ(contentOf(path), "first");
    EXPECT_FALSE(AtomicFile::write(path, "second, longer").has_value());
    EXPECT_EQ(contentOf(path), "second, longer");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Velorine Backup.velorinebackup"_s});
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"out.xlsx"_s);
    ASSERT_FALSE(AtomicFile::write(path, "earlier workbook").has_value());
    {
        ReadOnlyFolder readOnly(folder.path());
        if (!readOnly.isEffective())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        const auto error = AtomicFile::write(path, "new workbook");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), path);
        EXPECT_TRUE(error->description().startsWith(u"Velorine could not write \u201C"_s + path + u"\u201D: "_s))
            << error->description().toStdString();
    }
    EXPECT_EQ(contentOf(path), "earlier workbook");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.xlsx"_s});
}

TEST(AtomicFileTest, MissingFoldersAreCreatedAndAFileInTheWayIsAnError)
{
    QTemporaryDir folder;
    const QString nested = folder.filePath(u"a/b/c"_s);
    EXPECT_FALSE(AtomicFile::createFolderIfMissing(nested).has_value());
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_FALSE(AtomicFile::createFolderIfMissing(nested).has_value());

    const QString blocker = folder.filePath(u"file"_s);
    ASSERT_FALSE(AtomicFile::write(blocker, "x").has_value());
    const auto error = AtomicFile::createFolderIfMissing(blocker + u"/inner"_s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->description(), u"Velorine could not create the folder \u201C"_s + blocker + u"/inner\u201D."_s);
}

} // namespace

namespace {

TEST(AtomicFileTest, CopyReplacesTheTargetWithTheSourceBytesAndAMissingSourceLeavesItAlone)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(u"source"_s);
    const QString target = folder.filePath(u"target"_s);
    QByteArray large(3 * (1 << 20) + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 31 % 251);
    ASSERT_FALSE(AtomicFile::write(source, large).has_value());
    ASSERT_FALSE(AtomicFile::write(target, "earlier").has_value());
    EXPECT_FALSE(AtomicFile::copy(source, target).has_value());
    EXPECT_EQ(contentOf(target), large);

    const auto error = AtomicFile::copy(folder.filePath(u"missing"_s), target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(contentOf(target), large);
}

} // namespace
