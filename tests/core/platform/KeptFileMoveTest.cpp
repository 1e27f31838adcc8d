/*
 * Each case runs moveOnRealDisks through MountNamespace::run, which gives back the problems found
 * as text or nothing when no mount namespace can be had, in which case the test is skipped.
 * moveOnRealDisks mounts tmpfs disks under a fresh temporary folder, builds the source and the
 * destination's folder, spoils the destination as the case asks, and only then calls
 * KeptFileMove::move. It checks the outcome from both sides: a finished move leaves only the
 * target with the whole contents, and a refused move leaves the source whole and the destination's
 * folder as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/KeptFileMove.h"
#include "support/MountNamespace.h"

using namespace Qt::Literals::StringLiterals;

// A kept file is moved whole or stays whole where it was, on real disks: one file system, another
// one, another that is full, another that is read-only, and a name already taken.

namespace {

// sameDisk and nameTaken keep the destination's folder on the source's own tmpfs; the other three
// mount a second tmpfs at "there".
enum class Destination { sameDisk, otherDisk, otherDiskFull, otherDiskReadOnly, nameTaken };

struct Case {
    const char *name;
    Destination destination;
    // Words the reason of a refused move holds; empty for a move that is done.
    QString reason;
};

// A missing or unreadable file gives an empty array, so it never equals contents that are not
// empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure, so a disk that fills during setup is reported rather than
// leaving a partial file unnoticed.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs in the child, over its own disks; the problems found, empty when there are none.
std::string moveOnRealDisks(const QString &base, const Case &row, const QByteArray &contents)
{
    std::string problems;
    // Problems are collected as lines instead of stopping, so one case reports every check that
    // failed in a single string.
    const auto expect = [&problems](bool holds, const std::string &what) {
        if (!holds)
            problems += what + "\n";
    };
    const QString here = base + u"/here"_s;
    const QString there = base + u"/there"_s;
    if (!MountNamespace::mountTmpfs(here, 64 << 20))
        return "the source's disk could not be mounted";
    const bool otherDisk = row.destination != Destination::sameDisk && row.destination != Destination::nameTaken;
    // The full disk gets 1 MiB, less than the roughly 3 MiB contents; the other disks get 64 MiB,
    // which is enough for the copy.
    const qint64 otherSize = row.destination == Destination::otherDiskFull ? 1 << 20 : 64 << 20;
    if (otherDisk && !MountNamespace::mountTmpfs(there, otherSize))
        return "the destination's disk could not be mounted";
    const QString source = here + u"/Before Import.velorinebackup"_s;
    const QString folder = otherDisk ? there + u"/Automatic Backups"_s : here + u"/Automatic Backups"_s;
    const QString target = folder + u"/Restore Not Applied.velorinebackup"_s;
    // The folder is made before the disk is filled or made read-only, because neither step would
    // leave room to make it afterwards.
    if (!write(source, contents) || !QDir().mkpath(folder))
        return "the files could not be made";
    if (row.destination == Destination::nameTaken && !write(target, "the user's own file"))
        return "the taken name could not be made";
    if (row.destination == Destination::otherDiskFull && !MountNamespace::fill(there))
        return "the destination's disk could not be filled";
    if (row.destination == Destination::otherDiskReadOnly && !MountNamespace::bindReadOnly(there))
        return "the destination's disk could not be made read-only";
    // The listing is taken after all setup, so a refused move that leaves a partial or temporary
    // file behind changes it and is caught.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const std::optional<QString> refused = KeptFileMove::move(source, target);
    // An empty reason marks a case where the move must succeed.
    if (row.reason.isEmpty()) {
        expect(!refused, "refused: " + refused.value_or(QString()).toStdString());
        expect(!QFile::exists(source), "the source is still there");
        expect(bytesOf(target) == contents, "the moved file is not whole");
        return problems;
    }
    expect(refused.has_value(), "the move was not refused");
    // Only the expected words must appear somewhere in the reason, not the whole message.
    expect(refused.value_or(QString()).contains(row.reason),
           "the reason does not say why: " + refused.value_or(QString()).toStdString());
    expect(bytesOf(source) == contents, "the file is not whole where it was");
    expect(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == before,
           "the destination's folder changed");
    if (row.destination == Destination::nameTaken)
        expect(bytesOf(target) == "the user's own file", "the file under the taken name was replaced");
    return problems;
}

} // namespace

TEST(KeptFileMove, AFileIsMovedWholeOrStaysWholeWhereItWasOnEveryKindOfDisk)
{
    // More than one piece of the copy, and not a whole number of them.
    QByteArray contents(3 * (1 << 20) + 12345, Qt::Uninitialized);
    QRandomGenerator generator(88);
    for (char &byte : contents)
        byte = char(generator.bounded(256));

    const Case cases[] = {
        {"on one disk", Destination::sameDisk, {}},
        {"onto another disk", Destination::otherDisk, {}},
        {"onto another disk that is full", Destination::otherDiskFull, u"not enough space on the disk"_s},
        {"onto another disk that is read-only", Destination::otherDiskReadOnly, u"The disk is read-only"_s},
        {"onto a name already taken", Destination::nameTaken, u"File exists"_s},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each case gets its own temporary base, so mounts and files from one case never reach the
        // next.
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(QDir().mkpath(base.filePath(u"here"_s)) && QDir().mkpath(base.filePath(u"there"_s)));
        std::string skipped;
        const auto problems =
            MountNamespace::run([&] { return moveOnRealDisks(base.path(), row, contents); }, &skipped);
        // An empty optional means the child could not get its own mounts, not that the move
        // failed.
        if (!problems)
            GTEST_SKIP() << "real disks need a mount namespace, which this system refuses: " << skipped;
        EXPECT_EQ(*problems, "");
    }
}
