/*
 * Tests for the backup format: encoding, decoding, validation, deferred photograph reading and the
 * refusal of malformed or oversized input. The helpers in the anonymous namespace build one small
 * fixture document, turn it into bytes with the encoder and back with the decoder, and change its
 * JSON either as a parsed object tree (editedFixture, editFirst) or as raw bytes (fixtureWith).
 * File-based tests write to a temporary folder and read with decodeFile. The deferred-photograph
 * tests check that the photographs it returns and the errors it reports match a reading that keeps
 * every photograph.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimeZone>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CareerGenerator.h"
#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupDocumentReader.h"
#include "backup/BackupEncoder.h"
#include "backup/BackupPhotographReader.h"
#include "platform/Sha256.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a QDateTime in UTC with whole seconds, so fixtures compare equal to what the decoder
// gives back, since the decoder only carries whole seconds.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A small document that exercises every coding rule: an upper-case UUID, a photograph whose
// Base64 holds '/', texts with quotes, slashes, a line break and accents, a salon with one date,
// an entry with a score beyond double precision and an entry without any optional value.
BackupDocument smallFixture()
{
    BackupDocument document;
    // The UUID is given in lower case here; the encoder writes it in upper case, which
    // EncodingFollowsTheWrittenForm checks.
    document.backupID = QUuid::fromString(u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s);
    document.createdAt = utc(2026, 3, 3, 14, 5, 9);
    document.appName = u"Velorine"_s;
    document.appVersion = u"1.0"_s;
    document.appBuild = u"7"_s;
    document.systemVersion = u"Debian GNU/Linux 12 (bookworm)"_s;
    // The first image holds every awkward text: an escaped quote in the title, a slash in the file
    // name, a line break in the notes. Its photograph's Base64 contains '/', which the encoder
    // escapes as "\/".
    document.images.append({.id = u"IMG-1"_s, .title = u"Dawn \"Light\""_s, .originalFilename = u"dawn/1.jpg"_s,
                            .thumbnailData = QByteArray("\xff\xff\xfe\x00\x01", 5), .notes = u"line\nbreak"_s,
                            .dateAdded = utc(2024, 1, 2, 3, 4, 5)});
    // The second image has no photograph, so its thumbnailData stays empty and the key is left out
    // of the JSON rather than written as null.
    document.images.append({.id = u"IMG-2"_s, .title = u"Dusk"_s, .dateAdded = utc(2024, 2, 1)});
    document.salons.append({.id = u"SAL-1"_s, .name = u"Salon d’Été"_s, .countryValue = u"France"_s,
                            .closingDate = utc(2025, 6, 30, 23, 0, 0), .hasFIAPPatronage = true,
                            .fiapReference = u"2025/123"_s, .iaapTypeValue = u"International"_s});
    // The score 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so a decoder
    // that went through double would lose the last digit. customEntryClass is an empty text, which
    // is written, as distinct from an absent one, which is not.
    document.entries.append({.id = u"ENT-1"_s, .submittedTitle = u"Dawn"_s, .entryClassValue = u"Nature"_s,
                             .customEntryClass = u""_s, .psaDivisionValue = u"ND"_s, .psaStarPathValue = u"ND"_s,
                             .score = 9007199254740993LL, .statusValue = u"Acceptance"_s, .imageTypeValue = u"PI"_s,
                             .entryDate = utc(2025, 6, 1, 12), .notes = {}, .imageID = u"IMG-1"_s,
                             .salonID = u"SAL-1"_s});
    // The second entry has no image, salon, score or custom class, so it checks that every
    // optional field can be missing together. Its notes "none" are the first occurrence of
    // "\"none\"" in the encoding, and fixtureWith uses that text as an anchor.
    document.entries.append({.id = u"ENT-2"_s, .entryClassValue = u"Landscape"_s, .statusValue = u"Pending"_s,
                             .imageTypeValue = u"Pr"_s, .entryDate = utc(2025, 6, 2), .notes = u"none"_s});
    return document;
}

// Encodes and reports the encoder's message if the result is empty. An empty result is how the
// encoder signals failure.
QByteArray encode(const BackupDocument &document)
{
    // BackupError has no empty state, so it starts as a placeholder that the encoder overwrites on
    // failure.
    BackupError error = BackupError::invalidBackup();
    const QByteArray bytes = BackupEncoder().encoded(document, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.description().toStdString();
    return bytes;
}

// Decodes bytes. The error description is copied out only when decoding fails and a message
// pointer was given, so callers that pass nullptr just get the optional.
std::optional<BackupDocument> decode(const QByteArray &bytes, QString *message = nullptr)
{
    BackupError error = BackupError::invalidBackup();
    auto document = BackupDecoder().decode(bytes, &error);
    if (!document && message)
        *message = error.description();
    return document;
}

// The bytes of the file that are held in the page cache now.
qint64 cachedBytes(const QString &path)
{
    // Maps the file read-only and asks the kernel which pages are resident. Large decoding tests
    // use this to prove a file was refused without its padding being read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(descriptor, 0);
    struct stat status;
    EXPECT_EQ(::fstat(descriptor, &status), 0);
    const std::size_t size = std::size_t(status.st_size);
    // mincore reports one byte per page, so the page size sets both the vector length and how much
    // each resident page adds.
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    qint64 cached = 0;
    void *region = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    EXPECT_NE(region, MAP_FAILED);
    if (region != MAP_FAILED) {
        // Rounds up so a partial last page gets an entry. For example, 10000 bytes with 4096-byte
        // pages gives (10000 + 4095) / 4096 = 3 entries.
        std::vector<unsigned char> resident((size + page - 1) / page);
        EXPECT_EQ(::mincore(region, size, resident.data()), 0);
        // Only the lowest bit of each mincore byte means the page is resident; the other bits are
        // left undefined by the interface, so they are masked off.
        for (const unsigned char pageState : resident)
            cached += (pageState & 1) ? qint64(page) : 0;
        ::munmap(region, size);
    }
    ::close(descriptor);
    return cached;
}

QByteArray fixtureBytes(const QString &name)
{
    // Fixtures are read from the directory named by the VELORINE_FIXTURES_DIR build macro, under
    // its backup subfolder.
    QFile file(QStringLiteral(VELORINE_FIXTURES_DIR "/backup/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The JSON of the small fixture with one change made to its object tree.
QByteArray editedFixture(const std::function<void(QJsonObject &)> &edit)
{
    // The object tree comes from a fresh encoding of the fixture. QJsonDocument then writes it
    // again in its own layout, so edited documents match the golden file in content, not byte for
    // byte; fixtureWith is used where exact bytes matter.
    QJsonObject root = QJsonDocument::fromJson(encode(smallFixture())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

void editFirst(QJsonObject &root, const QString &list, const std::function<void(QJsonObject &)> &edit)
{
    // QJsonObject::value and toArray/toObject return copies, so the first element is edited in a
    // copy and written back at each level. Without the two assignments at the end the edit would
    // be lost.
    QJsonArray array = root.value(list).toArray();
    QJsonObject first = array.at(0).toObject();
    edit(first);
    array[0] = first;
    root[list] = array;
}

// The golden file pins down the exact bytes: key order, indentation, escaping and number form. Any
// change to the encoder's output shows up here.
TEST(BackupDocument, SmallFixtureEncodesToTheGoldenFileByteForByte)
{
    const QByteArray golden = fixtureBytes(u"small.velorinebackup"_s);
    // The bytes are compared as QStrings so that a failure prints readable text rather than raw
    // bytes.
    EXPECT_EQ(QString::fromUtf8(encode(smallFixture())), QString::fromUtf8(golden));
}

TEST(BackupDocument, GoldenFileDecodesToTheFixtureAndValidates)
{
    const auto document = decode(fixtureBytes(u"small.velorinebackup"_s));
    ASSERT_TRUE(document);
    EXPECT_TRUE(*document == smallFixture());
    // The exact score is checked on its own, because equality of whole documents would not show
    // which field lost precision.
    EXPECT_EQ(document->entries.at(0).score, 9007199254740993LL);
    EXPECT_EQ(validateBackupDocument(*document), std::nullopt);
}

TEST(BackupDocument, EncodingFollowsTheWrittenForm)
{
    const QString json = QString::fromUtf8(encode(smallFixture()));
    // The UUID, given in lower case in the fixture, is written in upper case, and the date is
    // written as UTC with a Z suffix.
    EXPECT_TRUE(json.contains(u"\"backupID\" : \"3F2504E0-4F89-41D3-9A0C-0305E82C3301\""_s));
    EXPECT_TRUE(json.contains(u"\"createdAt\" : \"2026-03-03T14:05:09Z\""_s));
    // Each '/' in the Base64 text is written escaped as "\/", and the score is written as an
    // integer literal rather than in floating-point form.
    EXPECT_TRUE(json.contains(u"\"thumbnailData\" : \"\\/\\/\\/+AAE=\""_s));
    EXPECT_TRUE(json.contains(u"\"score\" : 9007199254740993"_s));
    EXPECT_TRUE(json.contains(u"Salon d’Été"_s));
    // Absent optional values are left out, never written as null, so no null appears anywhere.
    EXPECT_FALSE(json.contains(u"null"_s));
    // The one salon date that is set and two entry dates; one photograph, score and pair of links.
    EXPECT_EQ(json.count(u"Date\" :"_s), 1 + 2);
    EXPECT_FALSE(json.contains(u"judgingDate"_s));
    // Only image 1 has a photograph, so one thumbnailData key shows that image 2's absent
    // photograph is omitted.
    EXPECT_EQ(json.count(u"thumbnailData"_s), 1);
    EXPECT_EQ(json.count(u"\"score\""_s), 1);
    EXPECT_EQ(json.count(u"\"imageID\""_s), 1);
    EXPECT_EQ(json.count(u"\"salonID\""_s), 1);
    // The empty customEntryClass of entry 1 is written, because an empty text is a value; entry 2
    // has none and writes nothing.
    EXPECT_EQ(json.count(u"customEntryClass"_s), 1);
}

TEST(BackupDocument, EmptyDocumentRoundTripsAndValidates)
{
    // Clearing the three lists keeps the header fields, so this checks that empty arrays are
    // written as [] and read back as empty lists that pass validation.
    BackupDocument empty = smallFixture();
    empty.images.clear();
    empty.salons.clear();
    empty.entries.clear();
    const QByteArray bytes = encode(empty);
    // The empty entries array is written on one line with its comma, as part of the fixed layout.
    EXPECT_TRUE(bytes.contains("\"entries\" : [],"));
    const auto decoded = decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(*decoded == empty);
    EXPECT_EQ(validateBackupDocument(*decoded), std::nullopt);
}

TEST(BackupDocument, LargePhotographsRoundTripByteForByte)
{
    BackupDocument document = smallFixture();
    // Sizes 1 and 2 produce Base64 with two and one padding characters. 49152 is a multiple of 3
    // and needs no padding, and 300 KiB + 7 spans many encoder buffers.
    for (qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(49152), qsizetype(300 * 1024 + 7)}) {
        QByteArray photo(size, Qt::Uninitialized);
        // Seeding with the size makes each photograph's content the same on every run, so a
        // failure can be reproduced.
        QRandomGenerator generator{quint32(size)};
        for (char &c : photo)
            c = char(generator.bounded(256));
        document.images[0].thumbnailData = photo;
        const auto decoded = decode(encode(document));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->images.at(0).thumbnailData == photo) << size;
    }
}

TEST(BackupDocument, CheckOnlyDecodingKeepsWhetherAPhotographExistsButNotItsBytes)
{
    BackupError error = BackupError::invalidBackup();
    // In checkOnly mode the decoder checks the Base64 without keeping the photograph.
    const auto decoded = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(encode(smallFixture()), &error);
    ASSERT_TRUE(decoded);
    // A photograph that was present decodes to an empty but set QByteArray, while image 2's absent
    // photograph stays nullopt, so whether a photograph exists is kept.
    EXPECT_EQ(decoded->images.at(0).thumbnailData, QByteArray());
    EXPECT_EQ(decoded->images.at(1).thumbnailData, std::nullopt);

    // '*' is not a Base64 character, so checkOnly must still refuse the document even though it
    // throws the bytes away.
    const QByteArray damaged = editedFixture([](QJsonObject &root) {
        editFirst(root, u"images"_s, [](QJsonObject &image) { image[u"thumbnailData"_s] = u"A*=="_s; });
    });
    EXPECT_FALSE(BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(damaged, &error));
}

TEST(BackupDocument, DatesAreWrittenInUtcToWholeSeconds)
{
    // The 999 milliseconds are dropped rather than rounded, so 23:59:59.999 stays in the same year
    // instead of rolling over.
    const QDateTime withFraction = utc(2025, 12, 31, 23, 59, 59).addMSecs(999);
    EXPECT_EQ(BackupEncoder::dateText(withFraction), u"2025-12-31T23:59:59Z"_s);
    // A time in a named zone is converted before it is written: 09:30 in London during summer
    // time, an hour ahead of UTC, is written as 08:30Z.
    const QDateTime summer(QDate(2025, 7, 1), QTime(9, 30), QTimeZone("Europe/London"));
    EXPECT_EQ(BackupEncoder::dateText(summer), u"2025-07-01T08:30:00Z"_s);
    // An invalid QDateTime has no text, so dateText returns nullopt instead of an empty string.
    EXPECT_EQ(BackupEncoder::dateText(QDateTime()), std::nullopt);

    BackupDocument document = smallFixture();
    document.entries[0].entryDate = withFraction;
    const auto decoded = decode(encode(document));
    ASSERT_TRUE(decoded);
    // A date written with a fraction comes back as the whole second, so the round trip is equal to
    // the truncated time.
    EXPECT_EQ(decoded->entries.at(0).entryDate, utc(2025, 12, 31, 23, 59, 59));

    // An invalid date in a required field makes the whole encoding fail with an empty result. The
    // message names the field and the image by its 1-based position, here image 2.
    document.images[1].dateAdded = QDateTime();
    BackupError error = BackupError::invalidBackup();
    EXPECT_TRUE(BackupEncoder().encoded(document, &error).isEmpty());
    EXPECT_EQ(error.description(), u"The backup could not be written: the date “dateAdded” of image 2 is not a valid "
                                   u"date between the years 1 and 9999."_s);
}

TEST(BackupDocument, DateParsingAcceptsOnlyInternetDateTimesWithoutFractions)
{
    // Each case pairs a text with its expected UTC time, or nullopt if it must be refused. Offsets
    // are applied, so +01:00 moves 14:05 back to 13:05 and -02:30 moves 00:05 forward to 02:35.
    // Fractions, a missing zone, a space separator, impossible dates, hour 24, offsets beyond a
    // day and full-width digits are all refused.
    const struct {
        QString text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {u"2026-03-03T14:05:00Z"_s, utc(2026, 3, 3, 14, 5)},
        {u"2026-03-03T14:05:00+01:00"_s, utc(2026, 3, 3, 13, 5)},
        {u"2026-03-03T00:05:00-02:30"_s, utc(2026, 3, 3, 2, 35)},
        {u"2026-03-03T14:05:00.000Z"_s, std::nullopt},
        {u"2026-03-03T14:05:00.5Z"_s, std::nullopt},
        {u"2026-03-03T14:05:00"_s, std::nullopt},
        {u"2026-03-03 14:05:00Z"_s, std::nullopt},
        {u"2026-02-30T14:05:00Z"_s, std::nullopt},
        {u"2026-03-03T24:00:00Z"_s, std::nullopt},
        {u"2026-03-03T14:05:00+25:00"_s, std::nullopt},
        {u"2026-03-03"_s, std::nullopt},
        {u"9999-12-31T23:00:00-01:00"_s, std::nullopt},
        {u"0001-01-01T00:30:00+01:00"_s, std::nullopt},
        {u"0001-01-01T00:30:00Z"_s, QDateTime(QDate(1, 1, 1), QTime(0, 30), Qt::UTC)},
        {u"２０２６-03-03T14:05:00Z"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    // The text is printed with each failure so the failing case can be seen among the many in one
    // test.
    for (const auto &c : cases)
        EXPECT_EQ(BackupDecoder::parseDate(c.text), c.expected) << c.text.toStdString();
}

TEST(BackupDocument, OptionalValuesMayBeMissingOrNullAndUnknownKeysAreIgnored)
{
    // Unknown keys at the top level, inside an entry and inside a salon, including a nested
    // object, must be skipped. Optional keys that are removed or set to null must both decode as
    // absent.
    const QByteArray edited = editedFixture([](QJsonObject &root) {
        root[u"futureHeader"_s] = u"x"_s;
        editFirst(root, u"entries"_s, [](QJsonObject &entry) {
            entry.remove(u"customEntryClass"_s);
            entry.remove(u"score"_s);
            // A null imageID is read as no link, the same as a missing key.
            entry[u"imageID"_s] = QJsonValue::Null;
            entry[u"rating"_s] = 5;
        });
        editFirst(root, u"salons"_s, [](QJsonObject &salon) {
            salon[u"judgingDate"_s] = QJsonValue::Null;
            salon[u"extra"_s] = QJsonObject{{u"nested"_s, true}};
        });
        editFirst(root, u"images"_s, [](QJsonObject &image) { image[u"thumbnailData"_s] = QJsonValue::Null; });
    });
    const auto decoded = decode(edited);
    ASSERT_TRUE(decoded);
    // The expected document is the fixture with the same four optionals reset, so equality also
    // proves the unknown keys left no trace.
    BackupDocument expected = smallFixture();
    expected.entries[0].customEntryClass.reset();
    expected.entries[0].score.reset();
    expected.entries[0].imageID.reset();
    expected.images[0].thumbnailData.reset();
    EXPECT_TRUE(*decoded == expected);
}

TEST(BackupDocument, DecodingFailsWithAMessageNamingTheProblem)
{
    // The helpers remove a key from, or replace its value in, the first record of a list, so each
    // case changes exactly one thing.
    const auto without = [](const QString &list, const QString &key) {
        return editedFixture([&](QJsonObject &root) {
            editFirst(root, list, [&](QJsonObject &record) { record.remove(key); });
        });
    };
    const auto with = [](const QString &list, const QString &key, const QJsonValue &value) {
        return editedFixture([&](QJsonObject &root) {
            editFirst(root, list, [&](QJsonObject &record) { record[key] = value; });
        });
    };
    // Each case's message names the key or value and where it is, using the 1-based number of the
    // record. Bad Base64 covers a wrong length, a character outside the alphabet and padding in
    // the middle.
    const struct {
        QByteArray json;
        QString expectedText;
    } cases[] = {
        {without(u"images"_s, u"notes"_s), u"the key “notes” is missing in image 1."_s},
        {without(u"salons"_s, u"notes"_s), u"the key “notes” is missing in salon 1."_s},
        {without(u"entries"_s, u"notes"_s), u"the key “notes” is missing in entry 1."_s},
        {editedFixture([](QJsonObject &root) { root.remove(u"entries"_s); }),
         u"the key “entries” is missing in the backup."_s},
        {editedFixture([](QJsonObject &root) { root[u"formatVersion"_s] = u"1"_s; }),
         u"“formatVersion” in the backup is not a whole number"_s},
        {editedFixture([](QJsonObject &root) { root[u"backupID"_s] = u"not-a-uuid"_s; }),
         u"“backupID” in the backup is not a UUID"_s},
        {editedFixture([](QJsonObject &root) { root[u"createdAt"_s] = u"2026-03-03T14:05:09.250Z"_s; }),
         u"“createdAt” in the backup is not an ISO 8601 date"_s},
        {with(u"salons"_s, u"hasFIAPPatronage"_s, u"true"_s), u"“hasFIAPPatronage” in salon 1 is not true or false"_s},
        {with(u"entries"_s, u"score"_s, 1.5), u"“score” in entry 1 is not a whole number"_s},
        {with(u"entries"_s, u"salonID"_s, 7), u"“salonID” in entry 1 is not a text"_s},
        {with(u"images"_s, u"thumbnailData"_s, u"abc"_s), u"“thumbnailData” in image 1 is not valid Base64"_s},
        {with(u"images"_s, u"thumbnailData"_s, u"ab!c"_s), u"“thumbnailData” in image 1 is not valid Base64"_s},
        {with(u"images"_s, u"thumbnailData"_s, u"a=bc"_s), u"“thumbnailData” in image 1 is not valid Base64"_s},
        {editedFixture([](QJsonObject &root) { root[u"images"_s] = QJsonArray{1}; }),
         u"image 1 is not an object."_s},
        {"{\"appName\": \"Velorine\",", u"it is not valid JSON"_s},
        {"[1, 2]", u"it does not hold a JSON object."_s},
        {QByteArray(), u"it is not valid JSON"_s},
    };
    // Every failure, whatever its cause, starts with the same prefix for a file that could not be
    // read, followed by the detail.
    for (const auto &c : cases) {
        QString message;
        EXPECT_FALSE(decode(c.json, &message)) << c.expectedText.toStdString();
        EXPECT_TRUE(message.startsWith(u"The file could not be read as a Velorine backup: "_s));
        EXPECT_TRUE(message.contains(c.expectedText)) << message.toStdString();
    }
}

TEST(BackupDocument, ValidationChecksInItsOrder)
{
    // Each case validates the fixture after one edit, so the result shows which rule that edit
    // breaks.
    const auto changed = [](const std::function<void(BackupDocument &)> &edit) {
        BackupDocument document = smallFixture();
        edit(document);
        return validateBackupDocument(document);
    };
    const auto invalid = BackupError::invalidBackup();
    const auto duplicates = BackupError::duplicateIdentifiers();
    const auto broken = BackupError::brokenRelationship();
    // The application name is compared with its case, so the lower-case spelling is refused.
    EXPECT_EQ(changed([](BackupDocument &d) { d.appName = u"velorine"_s; }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.formatVersion = 2; }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.appVersion.clear(); }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.appBuild.clear(); }), invalid);
    // "Development" is accepted as both the version and the build.
    EXPECT_EQ(changed([](BackupDocument &d) { d.appVersion = d.appBuild = u"Development"_s; }), std::nullopt);
    EXPECT_EQ(changed([](BackupDocument &d) { d.images[1].id = d.images[0].id; }), duplicates);
    EXPECT_EQ(changed([](BackupDocument &d) { d.salons.append(d.salons[0]); }), duplicates);
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[1].id = d.entries[0].id; }), duplicates);
    // Identifiers only need to be unique within each kind: a salon may share an image's id, and a
    // link still resolves to the salon.
    EXPECT_EQ(changed([](BackupDocument &d) { d.salons[0].id = d.images[0].id; d.entries[0].salonID = d.images[0].id; }),
              std::nullopt);
    // Links are matched with their case, so "sal-1" does not find "SAL-1".
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[0].salonID = u"sal-1"_s; }), broken);
    // An entry's imageID is looked up only among images, so naming a salon's id is a broken link.
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[1].imageID = u"SAL-1"_s; }), broken);
    // An image with an empty id and an entry linking with an empty text are accepted as a matching
    // pair.
    EXPECT_EQ(changed([](BackupDocument &d) { d.images[0].id.clear(); d.entries[0].imageID = QString(); }),
              std::nullopt);
    // The first failing rule wins.
    EXPECT_EQ(changed([](BackupDocument &d) { d.formatVersion = 2; d.entries[1].id = d.entries[0].id; }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[1].id = d.entries[0].id; d.entries[0].salonID = u"x"_s; }),
              duplicates);

    EXPECT_EQ(invalid.description(), u"The selected file is not a compatible Velorine backup."_s);
    EXPECT_EQ(duplicates.description(), u"The backup contains duplicate record identifiers."_s);
    EXPECT_EQ(broken.description(), u"The backup contains an entry whose image or salon is missing."_s);
}

namespace {

// The golden bytes of the small fixture with the first occurrence of one text replaced.
QByteArray fixtureWith(const QByteArray &from, const QByteArray &to)
{
    // Edits the encoded bytes at the first match only. If the text is not found, indexOf returns
    // -1 and the EXPECT reports the missing anchor before replace gets that offset.
    QByteArray bytes = encode(smallFixture());
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return bytes.replace(at, from.size(), to);
}

} // namespace

TEST(BackupDocument, HostileDocumentsAreRefusedWithTheirMessage)
{
    // Unpaired surrogates are refused with the general incompatible-backup message, with no prefix
    // or detail, while every other case below gets the prefixed message for an unreadable file.
    const QString invalid = BackupError::invalidBackup().description();
    const QString unreadable = u"The file could not be read as a Velorine backup: "_s;
    const QByteArray golden = encode(smallFixture());
    const struct {
        const char *what;
        QByteArray json;
        QString expectedText;
    } cases[] = {
        // An unpaired surrogate escape cannot be carried into a text unchanged.
        {"high surrogate before letters", fixtureWith("\"none\"", "\"\\ud800AB\""), invalid},
        {"high surrogate at the end", fixtureWith("\"none\"", "\"AB\\ud800\""), invalid},
        {"high surrogate before another escape", fixtureWith("\"none\"", "\"\\ud800\\u0041\""), invalid},
        {"low surrogate alone", fixtureWith("\"none\"", "\"\\udc00\""), invalid},
        {"surrogate in a key", fixtureWith("\"notes\" : \"none\"", "\"\\udfff\" : 1, \"notes\" : \"none\""), invalid},
        {"surrogate in an unknown value", fixtureWith("\"notes\" : \"none\"", "\"x\" : [\"\\ud800\"], \"notes\" : \"none\""),
         invalid},
        {"surrogate in a photograph", fixtureWith("\"thumbnailData\" : \"", "\"thumbnailData\" : \"\\ud800"), invalid},
        // A key given twice is refused rather than the last one winning.
        {"entries twice", fixtureWith("\"formatVersion\"", "\"entries\" : [],\n  \"formatVersion\""),
         unreadable + u"the key “entries” appears more than once in the backup."_s},
        {"id twice in an entry", fixtureWith("\"id\" : \"ENT-2\"", "\"id\" : \"ENT-2\", \"id\" : \"ENT-3\""),
         u"the key “id” appears more than once in entry 2."_s},
        {"an escaped key repeating another", fixtureWith("\"id\" : \"ENT-2\"", "\"id\" : \"ENT-2\", \"i\\u0064\" : \"X\""),
         u"the key “id” appears more than once in entry 2."_s},
        {"an unknown key twice", fixtureWith("\"id\" : \"SAL-1\"", "\"id\" : \"SAL-1\", \"x\" : 1, \"x\" : 2"),
         u"the key “x” appears more than once in salon 1."_s},
        // Integers beyond 64 bits are refused, never clamped.
        {"below the minimum", fixtureWith("9007199254740993", "-9223372036854775809"),
         u"“score” in entry 1 is not a whole number between −9223372036854775808 and 9223372036854775807."_s},
        {"above the maximum", fixtureWith("9007199254740993", "9223372036854775808"),
         u"“score” in entry 1 is not a whole number between"_s},
        {"far beyond", fixtureWith("9007199254740993", "-123456789012345678901234567890"),
         u"“score” in entry 1 is not a whole number between"_s},
        {"huge with an exponent", fixtureWith("9007199254740993", "1e19"), u"“score” in entry 1 is not a whole number"_s},
        // Only white space may follow the document.
        {"a second value", golden + "{}", u"it is not valid JSON"_s},
        {"a stray brace", golden + "}", u"it is not valid JSON"_s},
        {"zero bytes", golden + QByteArray(4096, '\0'), u"it is not valid JSON"_s},
        {"a letter after white space", golden + "\n x\n", u"it is not valid JSON"_s},
        {"cut short", golden.left(golden.size() / 2), u"it is not valid JSON"_s},
        // Unknown values are still checked as JSON.
        {"a bad literal in an unknown value", fixtureWith("\"notes\" : \"none\"", "\"x\" : tru, \"notes\" : \"none\""),
         u"it is not valid JSON"_s},
        {"a bad number in an unknown value", fixtureWith("\"notes\" : \"none\"", "\"x\" : 01, \"notes\" : \"none\""),
         u"it is not valid JSON"_s},
        {"a bad escape", fixtureWith("\"none\"", "\"\\x\""), u"it is not valid JSON"_s},
        {"a raw control character", fixtureWith("\"none\"", "\"a\tb\""), u"it is not valid JSON"_s},
        {"invalid UTF-8", fixtureWith("\"none\"", "\"\xc3\x28\""), u"it is not valid JSON"_s},
        {"nested 100,000 deep",
         fixtureWith("\"notes\" : \"none\"", "\"x\" : " + QByteArray(100000, '[') + QByteArray(100000, ']')
                                                 + ", \"notes\" : \"none\""),
         u"it is not valid JSON"_s},
        {"a root nested 100,000 deep", QByteArray(100000, '[') + QByteArray(100000, ']'), u"it is not valid JSON"_s},
        {"only white space", " \n\t ", u"it is not valid JSON"_s},
        {"a null root", "null", u"it does not hold a JSON object."_s},
    };
    // A case expecting the general message must match it exactly; the others only need the prefix
    // and their detail somewhere in the message.
    for (const auto &c : cases) {
        QString message;
        EXPECT_FALSE(decode(c.json, &message)) << c.what;
        if (c.expectedText == invalid)
            EXPECT_EQ(message, invalid) << c.what;
        else
            EXPECT_TRUE(message.startsWith(unreadable) && message.contains(c.expectedText))
                << c.what << ": " << message.toStdString();
    }
}

TEST(BackupDocument, EscapedTextsAndExactIntegersDecodeExactly)
{
    // Texts are placed in entry 2's notes by replacing "none". They cover surrogate pairs, upper-
    // and lower-case hex in escapes, every short escape, an escaped NUL kept as a character, and
    // raw UTF-8 punctuation and accents.
    const struct {
        QByteArray written;
        QString expected;
    } texts[] = {
        {"\"\\ud83d\\ude00 \\u00e9\\u00E9\"", u"😀 éé"_s},
        {"\"a\\/b\\\\c\\\"d\\n\\t\\r\\b\\f\"", u"a/b\\c\"d\n\t\r\b\f"_s},
        {"\"\\u0000x\"", QString(QChar(0)) + u"x"_s},
        {"\"Salon d’Été\"", u"Salon d’Été"_s},
    };
    for (const auto &t : texts) {
        const auto decoded = decode(fixtureWith("\"none\"", t.written));
        ASSERT_TRUE(decoded) << t.written.toStdString();
        EXPECT_EQ(decoded->entries.at(1).notes, t.expected) << t.written.toStdString();
    }
    // Scores at both ends of the qint64 range decode exactly. "-0", "1.5e1" and "-7.0" are
    // accepted because their value is a whole number, giving 0, 15 and -7.
    const struct {
        QByteArray written;
        qint64 expected;
    } numbers[] = {
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-0", 0},
        {"1.5e1", 15},
        {"-7.0", -7},
    };
    for (const auto &n : numbers) {
        const auto decoded = decode(fixtureWith("9007199254740993", n.written));
        ASSERT_TRUE(decoded) << n.written.toStdString();
        EXPECT_EQ(decoded->entries.at(0).score, n.expected) << n.written.toStdString();
    }
    // Trailing white space of every kind is accepted.
    EXPECT_TRUE(decode(encode(smallFixture()) + " \t\r\n\n"));
}

TEST(BackupDocument, PhotographsLargerThanAnImageHoldsAreRefusedWhetherKeptOrChecked)
{
    BackupDocument document = smallFixture();
    // A 10-byte photograph is the test's probe, checked against limits of 10 and 9 bytes.
    document.images[0].thumbnailData = QByteArray(10, 'p');
    const QByteArray bytes = encode(document);
    for (const auto thumbnails : {BackupDecoder::Thumbnails::keep, BackupDecoder::Thumbnails::checkOnly}) {
        BackupError error = BackupError::invalidBackup();
        // The limit is inclusive: a photograph of exactly the limit is accepted, and one byte less
        // refuses it in both keep and checkOnly mode.
        EXPECT_TRUE(BackupDecoder(thumbnails, 10).decode(bytes, &error));
        EXPECT_FALSE(BackupDecoder(thumbnails, 9).decode(bytes, &error));
        EXPECT_EQ(error.description(), u"The file could not be read as a Velorine backup: the value of “thumbnailData” "
                                       u"in image 1 is a photograph larger than the 9 bytes that Velorine keeps for "
                                       u"one image."_s);
    }
    // A limit of whole megabytes is said as the photograph panel says it.
    EXPECT_EQ(BackupDecoder::photographLimitText(ImageModel::maximumPhotographBytes), u"200 MB"_s);
    // A limit that is not a whole number of megabytes is written in bytes. 3 MiB + 1 = 3145729.
    EXPECT_EQ(BackupDecoder::photographLimitText((qint64(3) << 20) + 1), u"3145729 bytes"_s);
}

// A restore reads each photograph from the backup again at the offset where its text was found;
// in a backup past 4 GiB those offsets do not fit 32 bits. A sparse file holds the texts there.
TEST(BackupDocument, PhotographsPast4GiBAreReadAgainFromTheirOffsets)
{
    // The file is written by seeking past its end before each write, so the gap before 4 GiB and
    // between the photographs takes no disk space.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"past4GiB.velorinebackup"_s);
    const QByteArray first = QByteArray("the first photograph"), second = QByteArray(70000, 's');
    const struct {
        qsizetype image;
        qint64 offset;
        QByteArray bytes;
    } photographs[] = {{2, (qint64(4) << 30) + 5, first}, {0, (qint64(6) << 30) - 1, second}};
    QList<BackupRecordParser::PhotographText> texts;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const auto &photograph : photographs) {
            // The closing quote is written after the Base64, as in a real backup, while the
            // recorded length leaves it out.
            const QByteArray text = photograph.bytes.toBase64() + '"';
            ASSERT_TRUE(file.seek(photograph.offset));
            ASSERT_EQ(file.write(text), text.size());
            texts.append({photograph.image, photograph.offset, text.size() - 1});
        }
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    // The reader gets the photographs' positions directly, as the list the record parser would
    // build, so the test needs no document.
    BackupPhotographReader reader(descriptor, texts, ImageModel::maximumPhotographBytes);
    for (const auto &photograph : photographs) {
        std::optional<BackupError> failure;
        // Each photograph must decode to exactly the bytes written at its offset, and no failure
        // may be reported.
        EXPECT_EQ(reader.read(photograph.image, failure), photograph.bytes) << photograph.offset;
        EXPECT_FALSE(failure) << failure->description().toStdString();
    }
}

// The photographs of a restore are decoded ahead on threads, a few at a time and, when they are
// large, one at a time: read in order, out of order and again, each is the one written, with the
// checksum of its bytes when a thread worked it out.
TEST(BackupDocument, PhotographsLargerThanWhatIsDecodedAheadAreEachReadWithTheirChecksum)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    BackupDocument document = smallFixture();
    // Three of the photographs are 17 MB and one is 1 MB. Per the comment above, the large ones
    // are decoded one at a time and the small one among several.
    const qsizetype megabyte = 1 << 20;
    const QList<qsizetype> sizes{17 * megabyte, 17 * megabyte, megabyte, 17 * megabyte};
    // The four large images are appended after the fixture's two, so their indices are 2 to 5.
    for (qsizetype i = 0; i < sizes.size(); ++i)
        document.images.append({.id = u"LARGE-%1"_s.arg(i), .title = u"Large"_s,
                                .thumbnailData = QByteArray(sizes.at(i), char('a' + i)), .dateAdded = utc(2024, 1, 2)});
    QFile file(folder.filePath(u"large.velorinebackup"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encode(document));
    file.close();
    BackupError error = BackupError::invalidBackup();
    // The second order reads out of order and asks for index 5 twice, so a photograph must still
    // be available after it has been handed out once.
    for (const QList<qsizetype> &order : {QList<qsizetype>{2, 3, 4, 5}, QList<qsizetype>{3, 2, 5, 5, 4}}) {
        // Each order decodes the file again, so the second order starts with no photographs read
        // ahead from the first.
        const auto decoded = BackupDecoder(BackupDecoder::Thumbnails::deferred).decodeFile(file.fileName(), &error);
        ASSERT_TRUE(decoded) << error.description().toStdString();
        for (const qsizetype index : order) {
            std::optional<BackupError> failure;
            const std::optional<QByteArray> bytes = decoded->deferredThumbnail(index, failure);
            EXPECT_EQ(failure, std::nullopt);
            ASSERT_EQ(bytes, document.images.at(index).thumbnailData) << index;
            // An empty checksum means no thread worked one out for that photograph, so there is
            // nothing to compare. Otherwise it must be the SHA-256 of the returned bytes.
            const QByteArray checksum = decoded->deferredThumbnailSha256(index);
            if (!checksum.isEmpty()) {
                EXPECT_EQ(checksum, Sha256::hash(*bytes)) << index;
            }
        }
    }
}

TEST(BackupDocument, FilesOfZerosOrFollowedByZerosAreRefusedAtOnceWhateverTheirSize)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Sparse files: they take no room on disk.
    const auto write = [&](const QString &name, const QByteArray &start, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(start);
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    const QByteArray golden = encode(smallFixture());
    const struct {
        QString path;
        QString expectedText;
    } cases[] = {
        {write(u"zeros.velorinebackup"_s, {}, (qint64(2) << 30) + 1), u"it is not valid JSON"_s},
        {write(u"trailing.velorinebackup"_s, golden, (qint64(2) << 30) + 1), u"it is not valid JSON"_s},
        {write(u"past4GiB.velorinebackup"_s, golden, (qint64(4) << 30) + 1), u"it is not valid JSON"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // As a backup is checked before it is staged (and hashed on the way), and as the staged
        // backup is read at the next start.
        for (const BackupDecoder::Thumbnails thumbnails :
             {BackupDecoder::Thumbnails::checkOnly, BackupDecoder::Thumbnails::deferred}) {
            BackupError error = BackupError::invalidBackup();
            Sha256 hash;
            // The hash is passed as the decoder reads, matching how a backup is hashed while it is
            // checked before staging.
            EXPECT_FALSE(BackupDecoder(thumbnails).decodeFile(c.path, &error, &hash));
            EXPECT_TRUE(error.description().contains(c.expectedText)) << error.description().toStdString();
        }
        // Refused from its ends: the padding was never read in.
        EXPECT_LT(cachedBytes(c.path), qint64(16) << 20);
    }
    // The same bytes without the zeros are read, and hashed as they are.
    Sha256 hash;
    BackupError error = BackupError::invalidBackup();
    // The same golden bytes in a file of their own size decode, and the hash equals the SHA-256 of
    // the bytes read, so hashing covers the whole file.
    EXPECT_TRUE(BackupDecoder().decodeFile(write(u"plain.velorinebackup"_s, golden, golden.size()), &error, &hash));
    EXPECT_EQ(hash.result(), QCryptographicHash::hash(golden, QCryptographicHash::Sha256));
}

// A career whose records fill several of the reader's windows: read from a file and from bytes,
// it is the document written; a fault far into it names its record, and a fault in a text or a
// photograph names its byte in the file, wherever the windows were cut.
TEST(BackupDocument, RecordsAcrossWindowsReadAsWrittenAndFaultsNameTheirRecordAndByte)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Thousands of entries and images with a few photographs make an encoding more than four
    // reader windows long, as the assertion below checks, so records cross window boundaries.
    const BackupDocument career = CareerGenerator::generate(
        {.entries = 12000, .images = 900, .photographs = 40, .photographBytes = 3000, .seed = 8});
    const QByteArray encoded = encode(career);
    ASSERT_GT(encoded.size(), qsizetype(4 * BackupDocumentReader::windowSize));
    // Each call overwrites the same file with Truncate, so a shorter case leaves none of a longer
    // one's bytes behind.
    const auto readFile = [&](const QByteArray &bytes, BackupDecoder::Thumbnails thumbnails, QString *message) {
        QFile file(folder.filePath(u"career.velorinebackup"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        BackupError error = BackupError::invalidBackup();
        auto document = BackupDecoder(thumbnails).decodeFile(file.fileName(), &error);
        if (message)
            *message = error.description();
        return document;
    };
    const auto fromFile = readFile(encoded, BackupDecoder::Thumbnails::keep, nullptr);
    ASSERT_TRUE(fromFile);
    // Reading from a file in windows and decoding from memory must both give the generated
    // document exactly.
    EXPECT_TRUE(*fromFile == career);
    const auto fromBytes = decode(encoded);
    ASSERT_TRUE(fromBytes);
    EXPECT_TRUE(*fromBytes == career);

    // The status of entry 11,000 becomes a number: valid JSON, refused where it is reached.
    QByteArray badStatus = encoded;
    qsizetype at = -1;
    // Each search starts one byte past the previous match, so after the loop the index is the
    // 11000th statusValue key.
    for (int entry = 0; entry < 11000; ++entry)
        at = badStatus.indexOf("\"statusValue\" : \"", at + 1);
    // The key text is 17 characters, so at + 17 is the first character of the value and at + 16
    // its opening quote. Replacing close - at - 15 characters from at + 16 covers the opening
    // quote through the closing one, so the quoted status becomes the bare number 5.
    const qsizetype close = badStatus.indexOf('"', at + 17);
    badStatus.replace(at + 16, close - at - 15, "5");
    // A bad escape in the notes of the last salon and a control character in the last photograph.
    QByteArray badNotes = encoded;
    // The key and opening quote are 11 characters, so the invalid "\x" escape is inserted at the
    // first character of the last notes text, and the error must name that byte offset.
    const qsizetype notes = badNotes.lastIndexOf("\"notes\" : \"") + 11;
    badNotes.insert(notes, "\\x");
    QByteArray badPhotograph = encoded;
    // The key and quote are 19 characters, so this points 1000 characters into the last
    // photograph's Base64. The offset lands inside the text only if that text is longer than 1000
    // characters.
    const qsizetype photograph = badPhotograph.lastIndexOf("\"thumbnailData\" : \"") + 19 + 1000;
    badPhotograph[photograph] = '\x02';
    const struct {
        const char *what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"a status far in", badStatus, u"“statusValue” in entry 11000 is not a text"_s},
        {"a bad escape in a text", badNotes,
         u"an invalid escape sequence or control character in a text at byte %1"_s.arg(notes)},
        {"a control character in a photograph", badPhotograph,
         u"an invalid escape sequence or control character in a text at byte %1"_s.arg(photograph)},
    };
    // Each fault must be reported the same way whether the photographs are checked only or
    // deferred, and again when decoding from bytes, so the window cuts do not change the message
    // or byte offset.
    for (const auto &c : cases) {
        for (const auto thumbnails : {BackupDecoder::Thumbnails::checkOnly, BackupDecoder::Thumbnails::deferred}) {
            QString message;
            EXPECT_FALSE(readFile(c.bytes, thumbnails, &message)) << c.what;
            EXPECT_TRUE(message.contains(c.expected)) << c.what << ": " << message.toStdString();
        }
        QString message;
        EXPECT_FALSE(decode(c.bytes, &message));
        EXPECT_TRUE(message.contains(c.expected)) << c.what << ": " << message.toStdString();
    }
}

// One record, or any other value, may take at most the reader's budget of text; a photograph
// does not count towards it, whatever its size.
TEST(BackupDocument, ARecordLargerThanTheBudgetIsRefusedButPhotographsDoNotCount)
{
    const qsizetype budget = qsizetype(BackupDocumentReader::maximumValueSize);
    const QByteArray golden = encode(smallFixture());
    // The notes of entry 2 made long enough for its object to take `size` bytes.
    const auto entryOfSize = [&](qsizetype size) {
        const qsizetype notes = golden.indexOf("\"notes\" : \"none\"");
        const qsizetype open = golden.lastIndexOf('{', notes);
        const qsizetype close = golden.indexOf('}', notes);
        const qsizetype others = close + 1 - open - 4;
        QByteArray bytes = golden;
        return bytes.replace(notes + 11, 4, QByteArray(size - others, 'n'));
    };
    // An unknown top-level member whose text alone is the budget, plus its quotes, is larger than
    // the budget, and must be refused as a value of the document.
    const QByteArray unknownMember = fixtureWith("\"formatVersion\"", "\"later\" : \"" + QByteArray(budget, 'x')
                                                                         + "\",\n  \"formatVersion\"");
    BackupDocument withPhotograph = smallFixture();
    // A photograph of exactly the budget does not count towards the text limit, so this document
    // is accepted.
    withPhotograph.images[0].thumbnailData = QByteArray(budget, '\x5a');
    const QString tooLarge = u"is larger than the 16 MB of text, photographs apart, that a backup may give one "
                             u"record or value."_s;
    const struct {
        const char *what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"an entry of the budget", entryOfSize(budget), {}},
        {"an entry one byte larger", entryOfSize(budget + 1), u"entry 2 "_s + tooLarge},
        {"a value of the document beyond it", unknownMember, u"a value of the document "_s + tooLarge},
        {"a photograph beyond it", encode(withPhotograph), {}},
    };
    // An empty expected text means the case must decode. Otherwise the message must end with the
    // record or value named, followed by the shared limit text.
    for (const auto &c : cases) {
        BackupError error = BackupError::invalidBackup();
        const auto decoded = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(c.bytes, &error);
        EXPECT_EQ(decoded.has_value(), c.expected.isEmpty()) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(error.description().endsWith(c.expected)) << c.what << ": " << error.description().toStdString();
        }
    }
}

// Whatever the writer writes, the reader takes: a record with more text than the reader gives
// one record is not written. For each kind of record, the notes that make the reader's count
// exactly the budget are worked out from a record with short notes (each letter adds a byte); a
// byte more is refused by the writer with its reason, a few bytes fewer are written (the reader
// takes a record of the budget, as the test above shows). An image's photograph does not count.
TEST(BackupDocument, ARecordWithMoreTextThanTheReaderTakesIsNotWritten)
{
    const qsizetype budget = qsizetype(BackupDocumentReader::maximumValueSize);
    // Notes of 16 letters are long enough to find uniquely by their text and short enough to keep
    // the probe record small.
    const qsizetype probe = 16;
    const struct {
        const char *kind;
        std::function<void(BackupDocument &, qsizetype)> setNotes;
        QString name;
    } kinds[] = {
        {"image",
         [](BackupDocument &d, qsizetype n) {
             d.images[0].notes = QString(n, u'n');
             // The 1 MB photograph shows that an image's photograph is left out of the writer's
             // count, as it is of the reader's.
             d.images[0].thumbnailData = QByteArray(1 << 20, 'p');
         },
         u"image 1 (“Dawn \"Light\"”)"_s},
        {"salon", [](BackupDocument &d, qsizetype n) { d.salons[0].notes = QString(n, u'n'); },
         u"salon 1 (“Salon d’Été”)"_s},
        {"entry", [](BackupDocument &d, qsizetype n) { d.entries[1].notes = QString(n, u'n'); }, u"entry 2"_s},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const auto withNotes = [&](qsizetype n) {
            BackupDocument document = smallFixture();
            kind.setNotes(document, n);
            return document;
        };
        // The reader's count of the record: its object, with its photograph as an empty text.
        const QByteArray written = encode(withNotes(probe));
        const qsizetype notes = written.indexOf("\"notes\" : \"" + QByteArray(probe, 'n') + '"');
        ASSERT_GT(notes, 0);
        const qsizetype open = written.lastIndexOf('{', notes);
        const qsizetype close = written.indexOf('}', notes);
        qsizetype counted = close + 1 - open;
        // If the record has a photograph, its Base64 text is subtracted from the count, leaving
        // the record as if its photograph were an empty text.
        if (const qsizetype photograph = written.indexOf("\"thumbnailData\" : \"", open);
            photograph > 0 && photograph < close) {
            const qsizetype text = photograph + 19;
            counted -= written.indexOf('"', text) - text;
        }
        // Each letter of notes adds one byte, so the notes length that makes the count equal the
        // budget is probe + budget - counted. For example, counted = 300 gives exact = budget -
        // 284.
        const qsizetype exact = probe + budget - counted;

        BackupError error = BackupError::invalidBackup();
        // One letter more than exact must be refused by the encoder, with a message naming the
        // record by its 1-based number and, for images and salons, by its title or name.
        EXPECT_TRUE(BackupEncoder().encoded(withNotes(exact + 1), &error).isEmpty());
        EXPECT_EQ(error.description(), u"The backup could not be written: "_s + kind.name +
                                           u" holds more than the 16 MB of text, photographs apart, that a backup "
                                           u"may give one record. Shorten its notes or its other texts, then try "
                                           u"again."_s);
        // Eight letters fewer must be written, so the writer's limit is not stricter than the
        // reader's by more than a few bytes.
        EXPECT_FALSE(encode(withNotes(exact - 8)).isEmpty());
    }
}

// A device that takes only the first few bytes.
class FullDevice : public QIODevice
{
public:
    // The device opens itself write-only on construction, so the encoder can write to it at once.
    FullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // The check comes before the count is updated, so writes keep succeeding until more than
        // 100 bytes have been taken, and every write after that fails with the no-space error
        // text.
        if (m_written > 100) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        m_written += size;
        return size;
    }

private:
    qint64 m_written = 0;
};

TEST(BackupDocument, AFailedWriteIsReported)
{
    BackupDocument document = smallFixture();
    // A 1 MB photograph ensures the encoder writes well past the device's 100 bytes, so the
    // failure is met during encoding.
    document.images[0].thumbnailData = QByteArray(1 << 20, 'x');
    FullDevice device;
    const auto error = BackupEncoder().encode(document, device);
    ASSERT_TRUE(error);
    // A failed write to the device is reported as a file-system error that carries the device's
    // own error string.
    EXPECT_EQ(error->kind(), BackupError::Kind::fileSystem);
    EXPECT_TRUE(error->description().contains(u"No space left on device"_s));
}

} // namespace

namespace {

TEST(BackupDocument, DeferredPhotographsAreCheckedOnReadingAndDecodedFromTheFileWhenAsked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    BackupDocument document = smallFixture();
    // 7919 and 251 spread the byte values so the Base64 contains '/' and so needs escaping in the
    // JSON.
    QByteArray photograph(100'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < photograph.size(); ++i)
        photograph[i] = char(i * 7919 % 251); // every letter, "/" among them
    document.images[0].thumbnailData = photograph;
    const QByteArray encoded = encode(document);
    const QString path = writeFile(u"deferred.velorinebackup"_s, encoded);

    BackupError error = BackupError::invalidBackup();
    auto decoded = BackupDecoder(BackupDecoder::Thumbnails::deferred).decodeFile(path, &error);
    ASSERT_TRUE(decoded) << error.description().toStdString();
    // The photograph is not held; the image without one has none to read.
    EXPECT_TRUE(decoded->images[0].thumbnailDeferred);
    EXPECT_EQ(decoded->images[0].thumbnailData, std::nullopt);
    EXPECT_FALSE(decoded->images[1].thumbnailDeferred);
    EXPECT_EQ(decoded->images[1].thumbnailData, std::nullopt);
    ASSERT_TRUE(decoded->deferredThumbnail);
    std::optional<BackupError> failure;
    // The photograph is decoded from the file when asked for. An image without one gives nullopt
    // without setting a failure.
    EXPECT_EQ(decoded->deferredThumbnail(0, failure), photograph);
    EXPECT_EQ(decoded->deferredThumbnail(1, failure), std::nullopt);
    EXPECT_EQ(failure, std::nullopt);
    // Everything else is what keeping the photographs reads.
    auto kept = BackupDecoder(BackupDecoder::Thumbnails::keep).decodeFile(path, &error);
    ASSERT_TRUE(kept);
    // Once the photograph is put back and the deferred flag cleared, the deferred document must
    // equal the kept one, so deferring changes nothing else.
    decoded->images[0].thumbnailData = photograph;
    decoded->images[0].thumbnailDeferred = false;
    EXPECT_EQ(*decoded, *kept);

    // Photographs asked for in any order, and again, are each the one written.
    BackupDocument many = smallFixture();
    for (int i = 0; i < 6; ++i)
        many.images.append({.id = u"MANY-%1"_s.arg(i), .title = u"Many"_s,
                            .thumbnailData = photograph.left(1000 * (i + 1)) + char(i), .dateAdded = utc(2024, 1, 2)});
    const auto several = BackupDecoder(BackupDecoder::Thumbnails::deferred)
                             .decodeFile(writeFile(u"many.velorinebackup"_s, encode(many)), &error);
    ASSERT_TRUE(several) << error.description().toStdString();
    // Images 2 to 7 are the six appended ones. They are read out of order with index 7 twice, then
    // images 0 and 1 last, so each read must find its own photograph's position.
    for (const qsizetype index : {4, 2, 3, 5, 6, 7, 7, 0, 1}) {
        EXPECT_EQ(several->deferredThumbnail(index, failure), many.images.at(index).thumbnailData) << index;
        EXPECT_EQ(failure, std::nullopt);
    }

    // A photograph written with an escape other than "\/" is read from the file as well.
    QByteArray escaped = encoded;
    // The key and opening quote are 19 characters, so text is the first Base64 character.
    const qsizetype text = escaped.indexOf("\"thumbnailData\" : \"") + 19;
    const char first = escaped.at(text);
    escaped.replace(text, 1, QByteArray("\\u00") + QByteArray::number(int(first), 16));
    const auto unescaped = BackupDecoder(BackupDecoder::Thumbnails::deferred)
                               .decodeFile(writeFile(u"escaped.velorinebackup"_s, escaped), &error);
    ASSERT_TRUE(unescaped) << error.description().toStdString();
    EXPECT_TRUE(unescaped->images[0].thumbnailDeferred);
    EXPECT_EQ(unescaped->deferredThumbnail(0, failure), photograph);
    EXPECT_EQ(failure, std::nullopt);

    // Bad Base64 is refused when the document is read, as when it is only checked.
    QByteArray damaged = encoded;
    // A '*' ten characters into the Base64 must be refused when the file is decoded, even though
    // the photograph's bytes are not kept.
    damaged[text + 10] = '*';
    EXPECT_FALSE(BackupDecoder(BackupDecoder::Thumbnails::deferred)
                     .decodeFile(writeFile(u"damaged.velorinebackup"_s, damaged), &error));
    EXPECT_TRUE(error.description().contains(u"“thumbnailData” in image 1 is not valid Base64"_s))
        << error.description().toStdString();

    // A file changed after it was read fails when the photograph is asked for.
    auto before = BackupDecoder(BackupDecoder::Thumbnails::deferred).decodeFile(path, &error);
    ASSERT_TRUE(before);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The file is changed after decoding, at the same position as the damaged case, so the
        // photograph read later no longer matches what was checked.
        file.seek(text + 10);
        file.write("*");
    }
    // The later read reports the change as a failure naming image 1 and returns nullopt, rather
    // than returning different bytes.
    EXPECT_EQ(before->deferredThumbnail(0, failure), std::nullopt);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description().contains(u"the photograph of image 1 changed in the file"_s))
        << failure->description().toStdString();
}

TEST(BackupDocument, DeferredReadingReportsTheFailureThatAReadingInOrderMeetsFirst)
{
    // A deferred reading checks its photographs beside the walk; whatever it finds, its verdict
    // and message are those of a reading that keeps the photographs, which meets the faults in
    // the order of the file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    BackupDocument document = smallFixture();
    // Eight more images with photographs of 3000 + 997·i bytes give several photographs for
    // deferred reading to check alongside the walk through the file.
    for (int i = 0; i < 8; ++i)
        document.images.append({.id = u"MORE-%1"_s.arg(i),
                                .title = u"More"_s,
                                .thumbnailData = QByteArray(3000 + 997 * i, char('a' + i)),
                                .dateAdded = utc(2024, 1, 2)});
    const QByteArray encoded = encode(document);
    // The text of the photograph of image `image` (1-based) and a title of a later image.
    const auto photographText = [&](int image) {
        qsizetype at = -1;
        for (int i = 0; i < image; ++i)
            at = encoded.indexOf("\"thumbnailData\" : \"", at + 1);
        return at + 19;
    };
    // The first "More" title found after the ninth photograph text. Changing it makes a fault that
    // the walk reaches only after every photograph has been seen.
    const qsizetype laterTitle = encoded.indexOf("\"title\" : \"More\"", photographText(9));
    ASSERT_GT(laterTitle, 0);
    const auto withByte = [](QByteArray bytes, qsizetype at, const QByteArray &replacement,
                             qsizetype length = 1) {
        bytes.replace(at, length, replacement);
        return bytes;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 limit = ImageModel::maximumPhotographBytes;
    };
    // A '*' 40 characters into the fifth photograph text is a Base64 fault that deferred reading
    // finds while checking photographs.
    const QByteArray badLetter = withByte(encoded, photographText(5) + 40, "*");
    // The later image's title becomes a number: valid JSON, refused only when it is reached.
    const QByteArray laterFault = withByte(encoded, laterTitle + 10, "123456", 6);
    const Case cases[] = {
        {"sound", encoded},
        {"bad Base64 in the fifth photograph", badLetter},
        {"bad Base64, then a later fault", withByte(badLetter, laterTitle + 10, "123456", 6)},
        {"only a later fault", laterFault},
        {"a control character in a photograph", withByte(encoded, photographText(7) + 3, "\x01")},
        {"an escaped photograph, then bad Base64",
         withByte(withByte(encoded, photographText(6) + 100, "?"), photographText(3), "\\u0059")},
        {"a photograph over the limit", encoded, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(u"case.velorinebackup"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        BackupError keptError = BackupError::invalidBackup();
        BackupError deferredError = BackupError::invalidBackup();
        const auto kept =
            BackupDecoder(BackupDecoder::Thumbnails::keep, c.limit).decodeFile(file.fileName(), &keptError);
        auto deferred = BackupDecoder(BackupDecoder::Thumbnails::deferred, c.limit)
                            .decodeFile(file.fileName(), &deferredError);
        // Deferred and kept reading must agree on success. When both fail, their messages must be
        // the same.
        ASSERT_EQ(bool(deferred), bool(kept));
        if (!kept) {
            EXPECT_EQ(deferredError.description(), keptError.description());
            continue;
        }
        // Read in full, a deferred document is the kept one.
        std::optional<BackupError> failure;
        // Each deferred photograph is read and put in place with its flag cleared, so the whole
        // deferred document can be compared with the kept one.
        for (qsizetype index = 0; index < deferred->images.size(); ++index) {
            ImageRecord &image = deferred->images[index];
            if (!image.thumbnailDeferred)
                continue;
            image.thumbnailData = deferred->deferredThumbnail(index, failure);
            image.thumbnailDeferred = false;
            EXPECT_EQ(failure, std::nullopt);
        }
        EXPECT_EQ(*deferred, *kept);
    }
}

} // namespace
