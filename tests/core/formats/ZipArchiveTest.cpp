/*
 * Tests for ZipArchive: building archives from lists of entries, reading them back, updating
 * in-memory copies, and refusing inputs that are malformed, corrupted or too large, with most
 * error messages checked word for word. The helpers build a fixed set of sample entries and the
 * archive made from them. ZipTestSupport reads the raw entry records (method, time, compressed
 * bytes) or builds uncompressed archives. Local helpers rewrite an archive's end records so they
 * declare other entry counts, or add a decoy end record. The time-zone test sets TZ and calls
 * tzset around each build so that bytes made in different zones can be compared.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>
#include <functional>

#include "formats/ZipArchive.h"
#include "support/TestSupport.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Four entries in a fixed order: a small XML, an empty file, a large multi-line text and XML
// holding non-ASCII UTF-8. Several tests rely on this order, comparing entryPaths with it and
// taking index 2 as the worksheet.
QList<ZipEntryData> sampleEntries()
{
    // Each row holds its number and a two-byte UTF-8 letter, so the data is tens of kilobytes of
    // non-ASCII text that deflates well.
    QByteArray large;
    for (int i = 0; i < 8000; ++i)
        large += "row " + QByteArray::number(i) + " \xC3\xBC\n";
    return {{u"[Content_Types].xml"_s, "<Types/>"},
            {u"empty.txt"_s, QByteArray()},
            {u"xl/worksheets/sheet1.xml"_s, large},
            {u"docProps/app.xml"_s, "<Properties>Z\xC3\xBCrich</Properties>"}};
}

// A failed build is reported with EXPECT rather than ASSERT, because gtest's ASSERT macros can
// only be used in functions returning void. The empty bytes returned then make the caller's own
// checks fail.
QByteArray createdArchive(const QList<ZipEntryData> &entries = sampleEntries())
{
    ZipError error;
    const auto data = ZipArchive::createArchiveData(entries, &error);
    EXPECT_TRUE(data.has_value()) << error.description().toStdString();
    return data.value_or(QByteArray());
}

// Succeeds only if the file opens and every byte is written, so a short write counts as a failure.
// The empty-file case below needs an empty array to count as written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ZipArchiveTest, CreatedArchiveKeepsOrderDeflatesEveryEntryAndReadsBack)
{
    // Taken before the archive is built, so every entry time must fall no earlier than this, less
    // the rounding of the DOS time stamp.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QByteArray data = createdArchive();

    const auto raw = ZipTestSupport::rawEntries(data);
    ASSERT_EQ(raw.size(), 4);
    for (const auto &entry : raw) {
        // Every entry is deflated, including the empty one.
        EXPECT_EQ(entry.compressionMethod, ZIP_CM_DEFLATE) << entry.path.toStdString();
        // The DOS time stamp has a two-second resolution.
        EXPECT_GE(entry.modificationTime, before - 2);
        // Allows for the stamp being rounded up to the next even second.
        EXPECT_LE(entry.modificationTime, QDateTime::currentSecsSinceEpoch() + 2);
    }

    ZipError error;
    // Opens from bytes in memory. The name given is only used in error messages.
    auto archive = ZipArchive::openForReading(data, u"sample.zip"_s, &error);
    ASSERT_TRUE(archive) << error.description().toStdString();
    QStringList expectedPaths;
    for (const auto &entry : sampleEntries())
        expectedPaths.append(entry.path);
    // Entry paths come back in the order the entries were given.
    EXPECT_EQ(archive->entryPaths(), expectedPaths);
    for (const auto &entry : sampleEntries()) {
        const auto content = archive->read(entry.path, &error);
        ASSERT_TRUE(content.has_value()) << error.description().toStdString();
        EXPECT_EQ(*content, entry.data) << entry.path.toStdString();
    }
}

// `unzip -t` tests every entry's integrity without extracting anything. The test is skipped where
// no unzip program is found on the search path.
TEST(ZipArchiveTest, UnzipAcceptsTheCreatedArchive)
{
    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QTemporaryDir folder;
    const QString path = folder.filePath(u"sample.zip"_s);
    ASSERT_TRUE(writeFile(path, createdArchive()));
    QProcess process;
    process.start(unzip, {u"-t"_s, path});
    // waitForFinished returns false after 30 seconds, so a hung unzip fails the test instead of
    // stalling it.
    ASSERT_TRUE(process.waitForFinished(30000));
    // Exit code 0 means unzip found no errors. Its report is printed if the check fails.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
}

// Lookup neither folds case nor strips a leading slash: only the path as stored matches.
TEST(ZipArchiveTest, LookupIsByExactPath)
{
    ZipError error;
    auto archive = ZipArchive::openForReading(createdArchive(), u"sample.zip"_s, &error);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->contains(u"docProps/app.xml"_s));
    EXPECT_FALSE(archive->contains(u"docprops/app.xml"_s));
    EXPECT_FALSE(archive->contains(u"/docProps/app.xml"_s));
    EXPECT_FALSE(archive->read(u"docProps/App.xml"_s, &error).has_value());
    // A missing entry gets a message naming both the archive and the path asked for.
    EXPECT_EQ(error.description(), u"The archive \u201Csample.zip\u201D has no entry \u201CdocProps/App.xml\u201D."_s);
}

// Plain text, an empty file and the first half of a real archive all fail to open. Only the empty
// file gets its own wording; the other two carry the archive library's "Not a zip archive" text.
TEST(ZipArchiveTest, FilesThatAreNoArchiveFailWithAClearMessage)
{
    QTemporaryDir folder;
    const QByteArray archive = createdArchive();
    const struct {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"notes.xlsx", "Name,Salon\nA,B\n", u"Velorine could not open \u201Cnotes.xlsx\u201D as a ZIP archive: Not a zip archive."_s},
        {"empty.xlsx", QByteArray(), u"Velorine could not open \u201Cempty.xlsx\u201D as a ZIP archive: the file is empty."_s},
        {"truncated.xlsx", archive.left(archive.size() / 2), u"Velorine could not open \u201Ctruncated.xlsx\u201D as a ZIP archive: Not a zip archive."_s},
    };
    for (const auto &c : cases) {
        // The file name becomes part of the expected message, so each case writes a file under its
        // own name.
        const QString path = folder.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(writeFile(path, c.bytes));
        ZipError error;
        // This overload opens from a path and takes the name for messages from the file.
        EXPECT_FALSE(ZipArchive::openForReading(path, &error)) << c.name;
        EXPECT_EQ(error.description(), c.expected);
    }
    // A file that does not exist fails earlier, at reading, with a different opening phrase. The
    // test pins only that phrase.
    ZipError missing;
    EXPECT_FALSE(ZipArchive::openForReading(folder.filePath(u"absent.xlsx"_s), &missing));
    EXPECT_TRUE(missing.description().startsWith(u"Velorine could not read \u201Cabsent.xlsx\u201D: "_s))
        << missing.description().toStdString();
}

// A stored (uncompressed) archive holds the content verbatim, so it can be found in the bytes. XOR
// 0x01 on byte 4 turns the 'q' (0x71) into 'p' (0x70).
TEST(ZipArchiveTest, AFlippedByteOfAStoredEntryFailsItsCRC)
{
    const QByteArray content = "The quick brown fox jumps over the lazy dog";
    QByteArray data = ZipTestSupport::storedArchive(u"xl/sharedStrings.xml"_s, content);
    const qsizetype at = data.indexOf(content);
    ASSERT_GE(at, 0);
    data[at + 4] = data[at + 4] ^ 0x01;

    ZipError error;
    auto archive = ZipArchive::openForReading(data, u"flipped.xlsx"_s, &error);
    // Opening still succeeds; the damage only shows when the entry is read and its CRC-32 is
    // checked.
    ASSERT_TRUE(archive) << error.description().toStdString();
    EXPECT_FALSE(archive->read(u"xl/sharedStrings.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(),
              u"Velorine could not read \u201Cxl/sharedStrings.xml\u201D from \u201Cflipped.xlsx\u201D: CRC error."_s);
}

TEST(ZipArchiveTest, DeclaredSizesAreBoundedAndChecked)
{
    // 5000 bytes of 'x' deflate to far fewer bytes, which lets the declared size be set above or
    // below the real one.
    const QList<ZipEntryData> entries{{u"big.xml"_s, QByteArray(5000, 'x')}};
    ZipError error;

    // An entry that claims 1 GiB is refused before anything is allocated for it.
    auto huge = ZipArchive::openForReading(
        ZipTestSupport::withDeclaredUncompressedSize(createdArchive(entries), 1u << 30), u"bomb.xlsx"_s, &error);
    // The false size is accepted at opening and refused when the entry is read. 1 << 30 bytes is 1
    // GiB, over the 256 MiB bound named in the message.
    ASSERT_TRUE(huge) << error.description().toStdString();
    EXPECT_FALSE(huge->read(u"big.xml"_s, &error).has_value());
    EXPECT_EQ(error.description(),
              u"Velorine could not read \u201Cbig.xml\u201D from \u201Cbomb.xlsx\u201D: the entry is larger than 256 MiB."_s);

    // An entry that inflates to more than it declares is not read beyond its declared size.
    auto small = ZipArchive::openForReading(ZipTestSupport::withDeclaredUncompressedSize(createdArchive(entries), 100),
                                            u"liar.xlsx"_s, &error);
    // Here the declared size is 100 but the data inflates to 5000 bytes, so reading fails. Only
    // the message's opening is pinned.
    ASSERT_TRUE(small) << error.description().toStdString();
    EXPECT_FALSE(small->read(u"big.xml"_s, &error).has_value());
    EXPECT_TRUE(error.description().startsWith(u"Velorine could not read \u201Cbig.xml\u201D from \u201Cliar.xlsx\u201D: "_s))
        << error.description().toStdString();
}

// Exactly maximumEntryCount entries still open, and one more is refused while opening, both for
// reading and for updating a copy.
TEST(ZipArchiveTest, AnArchiveOfMoreEntriesThanTheBoundIsRefusedAsItIsOpened)
{
    QList<ZipTestSupport::StoredEntry> entries;
    // Names are the decimal indices, which keeps all paths distinct; the entries are empty to keep
    // the archive small.
    for (qint64 index = 0; index < ZipArchive::maximumEntryCount; ++index)
        entries.append({QString::number(index), QByteArray()});
    ZipError error;
    const auto atBound = ZipArchive::openForReading(ZipTestSupport::storedArchive(entries), u"full.xlsx"_s, &error);
    ASSERT_TRUE(atBound) << error.description().toStdString();
    EXPECT_EQ(atBound->entryPaths().size(), ZipArchive::maximumEntryCount);

    entries.append({u"one more"_s, QByteArray()});
    const QByteArray beyond = ZipTestSupport::storedArchive(entries);
    EXPECT_FALSE(ZipArchive::openForReading(beyond, u"many.xlsx"_s, &error));
    EXPECT_EQ(error.description(), u"Velorine could not open \u201Cmany.xlsx\u201D: it holds more than 65,535 "
                                   "entries, the most Velorine reads from one archive."_s);
    // Refusals for exceeding the bound are told apart by their kind, not only by their text.
    EXPECT_EQ(error.kind(), ZipError::Kind::overBound);
    EXPECT_FALSE(ZipArchive::openCopyForUpdate(beyond, u"many.xlsx"_s, &error));
}

namespace {

// The archive (without a comment) with its end record replaced by the format's 64-bit end records
// declaring the given counts of entries on this disk and in all, and a plain end record that
// defers to them.
QByteArray withDeclaredEntries(const QByteArray &archive, quint64 onThisDisk, quint64 inAll)
{
    // With no comment, the plain end record is the archive's last 22 bytes. Its bytes 12 and 16
    // hold the central directory's size and offset.
    const QByteArray end = archive.right(22);
    const quint32 directorySize = qFromLittleEndian<quint32>(end.constData() + 12);
    const quint32 directoryOffset = qFromLittleEndian<quint32>(end.constData() + 16);
    // The plain end record is dropped and replaced below. The directory offset stays right because
    // nothing before it moves.
    QByteArray result = archive.chopped(22);
    // Appends `value` in little-endian order, taking as many bytes as its own type has.
    const auto put = [&result](auto value) {
        char bytes[sizeof(value)];
        qToLittleEndian(value, bytes);
        result.append(bytes, sizeof(value));
    };
    // Where the 64-bit end record starts; the locator written after it points back here.
    const quint64 recordOffset = quint64(result.size());
    // Signature of the 64-bit end record.
    result.append("PK\x06\x06", 4);
    // The record's size, not counting its signature and this field: 56 bytes in all minus 12 gives
    // 44.
    put(quint64(44));
    // Version made by and version needed, both 4.5, the first version with 64-bit records.
    put(quint16(45));
    put(quint16(45));
    // Number of this disk and of the disk where the directory starts, both 0.
    put(quint32(0));
    put(quint32(0));
    put(onThisDisk);
    put(inAll);
    put(quint64(directorySize));
    put(quint64(directoryOffset));
    // The locator: the disk holding the 64-bit record, that record's offset, and one disk in all.
    result.append("PK\x06\x07", 4);
    put(quint32(0));
    put(recordOffset);
    put(quint32(1));
    // The plain end record that follows it.
    result.append("PK\x05\x06", 4);
    put(quint16(0));
    put(quint16(0));
    // 0xFFFF in both count fields tells a reader to take the counts from the 64-bit record
    // instead.
    put(quint16(0xFFFF));
    put(quint16(0xFFFF));
    put(directorySize);
    put(directoryOffset);
    // Comment length 0, so the archive still ends with this record.
    put(quint16(0));
    return result;
}

// The archive with a comment that holds a plain end record of its own, declaring `entries`.
QByteArray withDecoyEndRecord(QByteArray archive, quint16 entries)
{
    // The copy of the end record gets `entries` at bytes 8 and 10 (entries on this disk and in
    // all).
    QByteArray decoy = archive.right(22);
    qToLittleEndian<quint16>(entries, decoy.data() + 8);
    qToLittleEndian<quint16>(entries, decoy.data() + 10);
    // The last two bytes of the real end record are its comment length. Setting them to 22 makes
    // the copy its comment, and a reader searching backwards from the end meets the copy first.
    qToLittleEndian<quint16>(quint16(decoy.size()), archive.data() + archive.size() - 2);
    return archive + decoy;
}

} // namespace

// The archive library parses every entry its end records declare as it opens an archive, so the
// count is judged from the records first, in every field that declares it and in every record
// its search would come upon.
TEST(ZipArchiveTest, TheEntriesAnEndRecordDeclaresAreJudgedBeforeTheDirectoryIsRead)
{
    const QByteArray archive = createdArchive();
    // Four entries, the count in sampleEntries.
    const quint64 held = quint64(sampleEntries().size());
    const quint64 beyond = quint64(ZipArchive::maximumEntryCount) + 1;
    const struct {
        const char *what;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        {"64-bit records declaring the entries held", withDeclaredEntries(archive, held, held), false},
        {"64-bit records declaring one entry more than the bound", withDeclaredEntries(archive, beyond, beyond), true},
        {"entries in all beyond the bound", withDeclaredEntries(archive, held, beyond), true},
        {"entries on this disk beyond the bound", withDeclaredEntries(archive, beyond, held), true},
        {"2^40 entries", withDeclaredEntries(archive, 1ULL << 40, 1ULL << 40), true},
        {"a decoy record after records declaring 2^20",
         withDecoyEndRecord(withDeclaredEntries(archive, 1ULL << 20, 1ULL << 20), quint16(held)), true},
    };
    // Accepted cases must list all four entries. Refused cases must fail while opening, with kind
    // overBound and the full bound message.
    for (const auto &c : cases) {
        ZipError error;
        const auto opened = ZipArchive::openForReading(c.bytes, u"declared.xlsx"_s, &error);
        if (!c.refused) {
            ASSERT_TRUE(opened) << c.what << ": " << error.description().toStdString();
            EXPECT_EQ(opened->entryPaths().size(), qsizetype(held)) << c.what;
            continue;
        }
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(error.kind(), ZipError::Kind::overBound) << c.what;
        EXPECT_EQ(error.description(), u"Velorine could not open \u201Cdeclared.xlsx\u201D: it holds more than "
                                       "65,535 entries, the most Velorine reads from one archive."_s)
            << c.what;
    }
}

// A local header and a central directory that disagree on the time are accepted.
TEST(ZipArchiveTest, ALocalHeaderThatDiffersFromTheCentralDirectoryInItsTimeStillReads)
{
    // Some writers stamp the local header and the central directory differently; the content
    // is still checked through its CRC-32.
    QByteArray data = createdArchive({{u"xl/workbook.xml"_s, "<workbook/>"}});
    ASSERT_TRUE(data.startsWith("PK\x03\x04"));
    // Byte 10 of the local header is its modification time (after signature, version, flags and
    // method). XOR 0x21 changes it there only, leaving the central directory as it was.
    data[10] = char(data[10] ^ 0x21);
    ZipError error;
    auto archive = ZipArchive::openForReading(data, u"other-writer.xlsx"_s, &error);
    ASSERT_TRUE(archive) << error.description().toStdString();
    const auto content = archive->read(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(content.has_value()) << error.description().toStdString();
    EXPECT_EQ(*content, "<workbook/>");
}

// The copy is made in memory, so changes are never written back to the file it was opened from.
TEST(ZipArchiveTest, UpdatingACopyChangesOnlyTheNamedEntries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"template.xlsx"_s);
    const QByteArray original = createdArchive();
    ASSERT_TRUE(writeFile(path, original));

    ZipError error;
    auto archive = ZipArchive::openCopyForUpdate(path, &error);
    ASSERT_TRUE(archive) << error.description().toStdString();
    ASSERT_TRUE(archive->replaceEntry(u"docProps/app.xml"_s, "<Properties>patched</Properties>", &error));
    ASSERT_TRUE(archive->removeEntry(u"empty.txt"_s, &error));
    ASSERT_TRUE(archive->addEntry(u"xl/calcChain.xml"_s, "<calcChain/>", &error));
    // A read sees a pending replacement before the archive is serialized.
    EXPECT_EQ(*archive->read(u"docProps/app.xml"_s, &error), "<Properties>patched</Properties>");
    // archiveData produces the bytes of the archive with all changes applied.
    const auto updated = archive->archiveData(&error);
    ASSERT_TRUE(updated.has_value()) << error.description().toStdString();

    // The file the copy was made from is untouched.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);

    // The removed entry is gone, the replaced one keeps its place and the added one comes last.
    EXPECT_EQ(archive->entryPaths(),
              (QStringList{u"[Content_Types].xml"_s, u"xl/worksheets/sheet1.xml"_s, u"docProps/app.xml"_s,
                           u"xl/calcChain.xml"_s}));
    const auto before = ZipTestSupport::rawEntries(original);
    const auto after = ZipTestSupport::rawEntries(*updated);
    ASSERT_EQ(after.size(), 4);
    // Kept entries carry over their compressed bytes unchanged. Updated entry 1 is entry 2 of the
    // original, because the original's entry 1, empty.txt, was removed.
    EXPECT_EQ(after[0].compressedBytes, before[0].compressedBytes);
    EXPECT_EQ(after[1].compressedBytes, before[2].compressedBytes);
    // The replaced and the added entries are deflated afresh.
    EXPECT_EQ(after[2].compressionMethod, ZIP_CM_DEFLATE);
    EXPECT_EQ(after[3].compressionMethod, ZIP_CM_DEFLATE);

    auto reread = ZipArchive::openForReading(*updated, u"updated.xlsx"_s, &error);
    ASSERT_TRUE(reread);
    EXPECT_EQ(*reread->read(u"docProps/app.xml"_s, &error), "<Properties>patched</Properties>");
    EXPECT_EQ(*reread->read(u"xl/calcChain.xml"_s, &error), "<calcChain/>");
    EXPECT_EQ(*reread->read(u"xl/worksheets/sheet1.xml"_s, &error), sampleEntries()[2].data);
}

TEST(ZipArchiveTest, ChangesThatCannotBeMadeAreRefused)
{
    ZipError error;
    auto readOnly = ZipArchive::openForReading(createdArchive(), u"sample.xlsx"_s, &error);
    ASSERT_TRUE(readOnly);
    // An archive opened only for reading refuses every change.
    EXPECT_FALSE(readOnly->replaceEntry(u"docProps/app.xml"_s, "x", &error));
    EXPECT_EQ(error.description(),
              u"Velorine could not change \u201CdocProps/app.xml\u201D in \u201Csample.xlsx\u201D: the archive is open for reading only."_s);

    // The copy overload that takes bytes plus a name for messages.
    auto copy = ZipArchive::openCopyForUpdate(createdArchive(), u"sample.xlsx"_s, &error);
    ASSERT_TRUE(copy);
    // Replacing needs an existing entry, and adding refuses a path already present.
    EXPECT_FALSE(copy->replaceEntry(u"xl/worksheets/sheet9.xml"_s, "x", &error));
    EXPECT_EQ(error.description(), u"The archive \u201Csample.xlsx\u201D has no entry \u201Cxl/worksheets/sheet9.xml\u201D."_s);
    EXPECT_FALSE(copy->addEntry(u"empty.txt"_s, "x", &error));
    EXPECT_TRUE(error.description().startsWith(u"Velorine could not add \u201Cempty.txt\u201D to \u201Csample.xlsx\u201D: "_s))
        << error.description().toStdString();
    // A new archive with a duplicate path is refused. Its message says "the archive", since no
    // name was given.
    EXPECT_FALSE(ZipArchive::createArchiveData({{u"a"_s, "1"}, {u"a"_s, "2"}}, &error).has_value());
    EXPECT_TRUE(error.description().startsWith(u"Velorine could not add \u201Ca\u201D to the archive: "_s))
        << error.description().toStdString();
}

} // namespace

namespace {

// Runs `body` with the process's time zone set to `zone`, and puts the zone back afterwards.
void inTimeZone(const char *zone, const std::function<void()> &body)
{
    // Both the value and whether TZ was set are saved, because an empty value and an unset
    // variable are not the same setting.
    const QByteArray before = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library re-read TZ, so conversions inside `body` use the new zone.
    tzset();
    body();
    // Puts back the earlier value, or unsets TZ if it was unset, then calls tzset again so later
    // tests see the usual zone.
    if (wasSet)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

// The entry times written for one stamp, in a new archive and in an update of a copy (one entry
// replaced, one added, the others kept): both archives' bytes.
std::pair<QByteArray, QByteArray> stampedArchives(const QDateTime &stamp, const QByteArray &original)
{
    // Builds both archives with the same stamp: a new one from the sample entries, and an update
    // of `original` with one entry replaced and one added.
    ZipError error;
    const auto created = ZipArchive::createArchiveData(sampleEntries(), &error, stamp);
    EXPECT_TRUE(created.has_value()) << error.description().toStdString();
    auto copy = ZipArchive::openCopyForUpdate(original, u"template.xlsx"_s, &error);
    EXPECT_TRUE(copy) << error.description().toStdString();
    // Without a copy the second archive is left empty, which the caller's ASSERT then catches.
    if (!copy)
        return {created.value_or(QByteArray()), {}};
    // Set before the changes are made, so only the replaced and the added entries take this stamp.
    // Kept entries keep the template's time.
    copy->stampChangesWith(stamp);
    EXPECT_TRUE(copy->replaceEntry(u"docProps/app.xml"_s, "<Properties/>", &error));
    EXPECT_TRUE(copy->addEntry(u"xl/calcChain.xml"_s, "<calcChain/>", &error));
    const auto updated = copy->archiveData(&error);
    EXPECT_TRUE(updated.has_value()) << error.description().toStdString();
    return {created.value_or(QByteArray()), updated.value_or(QByteArray())};
}

} // namespace

// The same entries and stamp make the same bytes whatever the process's time zone: the entry
// times are the stamp's UTC date and time, for stamps that fall in a zone's skipped hour or
// repeated hour at a change of summer time, beyond the years the fields hold, and through an
// update (whose kept entries keep their times).
TEST(ZipArchiveTest, EntryTimesAreTheSameInEveryTimeZone)
{
    // An even second at the end of a UTC day: DOS time holds it exactly, and local clocks in many
    // zones are already on another date.
    const QDateTime templateTime(QDate(2019, 6, 30), QTime(23, 59, 58), Qt::UTC);
    QByteArray original;
    {
        ZipError error;
        original = ZipArchive::createArchiveData(sampleEntries(), &error, templateTime).value_or(QByteArray());
    }
    ASSERT_FALSE(original.isEmpty());
    struct Stamp {
        QDateTime time;
        // The time the entries hold, in UTC.
        QDateTime written;
    };
    // The earliest time the DOS date fields can hold.
    const QDateTime earliest(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    // 12:00:17 is written as 12:00:16, rounded down to the even second. A 1979 stamp is raised to
    // the earliest time, and a 2200 stamp is lowered to 2107-12-31 23:59:58, the latest time the
    // fields hold.
    const Stamp stamps[] = {
        {QDateTime(QDate(2026, 3, 1), QTime(12, 0, 17), Qt::UTC), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 16), Qt::UTC)},
        // Skipped in London and New York, repeated in London.
        {QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC), QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC)},
        {QDateTime(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC), QDateTime(QDate(2026, 3, 8), QTime(2, 30), Qt::UTC)},
        {QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC), QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC)},
        // The same instant given in another zone.
        {QDateTime(QDate(2026, 3, 1), QTime(21, 0), QTimeZone("Asia/Tokyo")), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)},
        {QDateTime(QDate(1979, 12, 31), QTime(23, 0), Qt::UTC), earliest},
        {QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::UTC)},
    };
    // The zones include offsets and summer-time shifts that are not whole hours.
    const char *const zones[] = {"UTC", "Asia/Tokyo", "Europe/London", "America/New_York", "Australia/Lord_Howe",
                                 "Pacific/Chatham"};
    for (const Stamp &stamp : stamps) {
        const std::string what = stamp.time.toString(Qt::ISODate).toStdString();
        std::pair<QByteArray, QByteArray> inUtc;
        // The archives built with TZ set to UTC are the reference for every other zone.
        inTimeZone("UTC", [&] { inUtc = stampedArchives(stamp.time, original); });
        ASSERT_FALSE(inUtc.first.isEmpty() || inUtc.second.isEmpty()) << what;
        // Read where the archive library takes the fields as they are.
        inTimeZone("UTC", [&] {
            // In every new entry, the raw time read back equals the written UTC time in seconds
            // since the epoch.
            for (const auto &entry : ZipTestSupport::rawEntries(inUtc.first))
                EXPECT_EQ(entry.modificationTime, stamp.written.toSecsSinceEpoch()) << what << " " << entry.path.toStdString();
            for (const auto &entry : ZipTestSupport::rawEntries(inUtc.second)) {
                const bool changed = entry.path == u"docProps/app.xml"_s || entry.path == u"xl/calcChain.xml"_s;
                // In the update, only the changed entries take the stamp; the kept ones still read
                // as the template time.
                EXPECT_EQ(entry.modificationTime, (changed ? stamp.written : templateTime).toSecsSinceEpoch())
                    << what << " " << entry.path.toStdString();
            }
        });
        // In every zone, both archives must equal the UTC ones byte for byte.
        for (const char *zone : zones) {
            std::pair<QByteArray, QByteArray> inZone;
            inTimeZone(zone, [&] { inZone = stampedArchives(stamp.time, original); });
            EXPECT_TRUE(inZone.first == inUtc.first) << what << " in " << zone;
            EXPECT_TRUE(inZone.second == inUtc.second) << what << " in " << zone << " (update)";
        }
    }
}
