#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/FilePermissions.h"

using namespace Qt::Literals::StringLiterals;

// Making a file private takes group and other access away and never gives the owner anything:
// every owner's mode, for files and folders, with and without group and other access.

namespace {

struct Mode {
    mode_t mode;
    bool folder;
};

struct stat statusOf(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

TEST(FilePermissions, MakingPrivateTakesGroupAndOtherAccessAwayAndKeepsTheOwnersAsItWas)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    int index = 0;
    for (const bool folder : {false, true}) {
        for (mode_t owner = 0; owner <= 7; ++owner) {
            for (const mode_t others : {mode_t(0), mode_t(044), mode_t(055), mode_t(077)}) {
                const mode_t mode = (owner << 6) | others;
                SCOPED_TRACE((folder ? "folder " : "file ") + QString::number(mode, 8).toStdString());
                const QString path = base.filePath(QString::number(++index));
                if (folder)
                    ASSERT_TRUE(QDir().mkdir(path));
                else
                    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
                const struct stat before = statusOf(path);

                EXPECT_TRUE(FilePermissions::makePrivate(path));
                const struct stat after = statusOf(path);
                EXPECT_EQ(after.st_mode & 07777, mode & 0700);
                // A path with nothing to take away is not touched at all.
                if (others == 0) {
                    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
                    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
                }
                ::chmod(QFile::encodeName(path).constData(), 0700);
            }
        }
    }
    // A missing path and a link are no failure, and a link's target keeps its mode.
    EXPECT_TRUE(FilePermissions::makePrivate(base.filePath(u"missing"_s)));
    const QString target = base.filePath(u"target"_s);
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    ::chmod(QFile::encodeName(target).constData(), 0644);
    ASSERT_TRUE(QFile::link(target, base.filePath(u"link"_s)));
    EXPECT_TRUE(FilePermissions::makePrivate(base.filePath(u"link"_s)));
    EXPECT_EQ(statusOf(target).st_mode & 0777, 0644u);
}
