/*
 * Checks AtomicFile's write, copy and folder creation: a success returns no error, a failure
 * returns an error naming the path and keeps the earlier file, and no temporary file is ever left
 * beside the target. One test mounts a 64 KiB file system to fill the disk, and one checks the
 * permission bits of documents, private copies and new folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QFileInfo>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/FilePermissions.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An unreadable or missing file reads as an empty array, so a comparison with the expected bytes
// still fails cleanly.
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
    // Listing hidden files too shows that no temporary file, hidden or not, was left beside the
    // target after either write.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Velorine Backup.velorinebackup"_s});
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"out.xlsx"_s);
    ASSERT_FALSE(AtomicFile::write(path, "earlier workbook").has_value());
    {
        // While this block lasts the folder refuses new entries, so a write that goes through a
        // new file beside the target must fail.
        ReadOnlyFolder readOnly(folder.path());
        if (!readOnly.isEffective())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        const auto error = AtomicFile::write(path, "new workbook");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), path);
        // The description begins with the path in curly quotes and a colon, followed by the
        // system's reason.
        EXPECT_TRUE(error->description().startsWith(u"Velorine could not write \u201C"_s + path + u"\u201D: "_s))
            << error->description().toStdString();
    }
    // Once the block has ended, the old content is still there, untouched by the failed write.
    EXPECT_EQ(contentOf(path), "earlier workbook");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"out.xlsx"_s});
}

TEST(AtomicFileTest, MissingFoldersAreCreatedAndAFileInTheWayIsAnError)
{
    QTemporaryDir folder;
    const QString nested = folder.filePath(u"a/b/c"_s);
    EXPECT_FALSE(AtomicFile::createFolderIfMissing(nested).has_value());
    EXPECT_TRUE(QFileInfo(nested).isDir());
    // A second call on a folder that already exists is not an error.
    EXPECT_FALSE(AtomicFile::createFolderIfMissing(nested).has_value());

    const QString blocker = folder.filePath(u"file"_s);
    ASSERT_FALSE(AtomicFile::write(blocker, "x").has_value());
    // A plain file already sits where a folder on the path should be, so the folder cannot be
    // made.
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
    // Slightly more than 3 MiB of bytes that vary with position, so a dropped, repeated or
    // misplaced stretch in the copy would be caught.
    QByteArray large(3 * (1 << 20) + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 31 % 251);
    ASSERT_FALSE(AtomicFile::write(source, large).has_value());
    ASSERT_FALSE(AtomicFile::write(target, "earlier").has_value());
    EXPECT_FALSE(AtomicFile::copy(source, target).has_value());
    EXPECT_EQ(contentOf(target), large);

    // Copying a missing source returns an error and leaves the earlier target as it was.
    const auto error = AtomicFile::copy(folder.filePath(u"missing"_s), target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(contentOf(target), large);
}

} // namespace

namespace {

// A 64 KiB file system of its own, where the superuser may mount one; empty otherwise.
class TinyFileSystem
{
public:
    // Mounts only when running as the superuser with a valid temporary folder; otherwise m_mounted
    // stays false and the folder is an ordinary one.
    TinyFileSystem()
    {
        if (::geteuid() != 0 || !m_folder.isValid())
            return;
        const QByteArray target = QFile::encodeName(m_folder.path());
        m_mounted = ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // The destructor body runs before m_folder is destroyed, so the unmount happens before the
    // temporary folder is removed.
    ~TinyFileSystem()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_folder.path()).constData());
    }
    bool isMounted() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

} // namespace

TEST(AtomicFileAsSuperuser, AFullDiskGivesTheSystemsReasonAndKeepsTheEarlierFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the small file system needs the superuser";
    TinyFileSystem disk;
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = disk.filePath(u"Crown.xlsx"_s);
    ASSERT_FALSE(AtomicFile::write(path, "earlier").has_value());

    // 200 KiB does not fit in the 64 KiB file system, so both the write and the copy run out of
    // space.
    const QByteArray tooLarge(200 * 1024, 'x');
    const auto written = AtomicFile::write(path, tooLarge);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->description().contains(u"No space left on device"_s)) << written->description().toStdString();

    // The source lives on the ordinary file system, so only the copy's target side fills up.
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(u"large.velorinebackup"_s);
    ASSERT_FALSE(AtomicFile::write(source, tooLarge).has_value());
    const auto copied = AtomicFile::copy(source, path);
    ASSERT_TRUE(copied.has_value());
    EXPECT_TRUE(copied->description().contains(u"No space left on device"_s)) << copied->description().toStdString();

    EXPECT_EQ(contentOf(path), "earlier");
    // After both failures, neither a temporary file nor a partial file is left beside the target.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Crown.xlsx"_s});
}

TEST(AtomicFileTest, DocumentsFollowTheUsersMaskAndPrivateFilesAreTheUsersAlone)
{
    // With mask 022, a file created with 0666 comes out 0644; the test restores the old mask at
    // its end.
    const mode_t previous = ::umask(022);
    FilePermissions::makeNewFilesPrivate();
    QTemporaryDir folder;
    const QString document = folder.filePath(u"Application.pdf"_s);
    const QString backup = folder.filePath(u"Velorine Backup.velorinebackup"_s);
    EXPECT_FALSE(AtomicFile::write(document, "pdf").has_value());
    // A private copy comes out 0600 whatever the mask, while the plain write above follows the 022
    // mask to 0644.
    EXPECT_FALSE(AtomicFile::copy(document, backup, AtomicFile::Visibility::privateToUser).has_value());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(document).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A folder made now is the user's alone.
    const QString made = folder.filePath(u"made"_s);
    ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ::umask(previous);
}
