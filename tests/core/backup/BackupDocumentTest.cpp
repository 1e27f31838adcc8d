#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimeZone>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupEncoder.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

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
    document.backupID = QUuid::fromString(u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s);
    document.createdAt = utc(2026, 3, 3, 14, 5, 9);
    document.appName = u"Velorine"_s;
    document.appVersion = u"1.0"_s;
    document.appBuild = u"7"_s;
    document.systemVersion = u"Debian GNU/Linux 12 (bookworm)"_s;
    document.images.append({.id = u"IMG-1"_s, .title = u"Dawn \"Light\""_s, .originalFilename = u"dawn/1.jpg"_s,
                            .thumbnailData = QByteArray("\xff\xff\xfe\x00\x01", 5), .notes = u"line\nbreak"_s,
                            .dateAdded = utc(2024, 1, 2, 3, 4, 5)});
    document.images.append({.id = u"IMG-2"_s, .title = u"Dusk"_s, .dateAdded = utc(2024, 2, 1)});
    document.salons.append({.id = u"SAL-1"_s, .name = u"Salon d’Été"_s, .countryValue = u"France"_s,
                            .closingDate = utc(2025, 6, 30, 23, 0, 0), .hasFIAPPatronage = true,
                            .fiapReference = u"2025/123"_s, .iaapTypeValue = u"International"_s});
    document.entries.append({.id = u"ENT-1"_s, .submittedTitle = u"Dawn"_s, .entryClassValue = u"Nature"_s,
                             .customEntryClass = u""_s, .psaDivisionValue = u"ND"_s, .psaStarPathValue = u"ND"_s,
                             .score = 9007199254740993LL, .statusValue = u"Acceptance"_s, .imageTypeValue = u"PI"_s,
                             .entryDate = utc(2025, 6, 1, 12), .notes = {}, .imageID = u"IMG-1"_s,
                             .salonID = u"SAL-1"_s});
    document.entries.append({.id = u"ENT-2"_s, .entryClassValue = u"Landscape"_s, .statusValue = u"Pending"_s,
                             .imageTypeValue = u"Pr"_s, .entryDate = utc(2025, 6, 2), .notes = u"none"_s});
    return document;
}

QByteArray encode(const BackupDocument &document)
{
    BackupError error = BackupError::invalidBackup();
    const QByteArray bytes = BackupEncoder().encoded(document, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.description().toStdString();
    return bytes;
}

std::optional<BackupDocument> decode(const QByteArray &bytes, QString *message = nullptr)
{
    BackupError error = BackupError::invalidBackup();
    auto document = BackupDecoder().decode(bytes, &error);
    if (!document && message)
        *message = error.description();
    return document;
}

QByteArray fixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(VELORINE_FIXTURES_DIR "/backup/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The JSON of the small fixture with one change made to its object tree.
QByteArray editedFixture(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject root = QJsonDocument::fromJson(encode(smallFixture())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

void editFirst(QJsonObject &root, const QString &list, const std::function<void(QJsonObject &)> &edit)
{
    QJsonArray array = root.value(list).toArray();
    QJsonObject first = array.at(0).toObject();
    edit(first);
    array[0] = first;
    root[list] = array;
}

TEST(BackupDocument, SmallFixtureEncodesToTheGoldenFileByteForByte)
{
    const QByteArray golden = fixtureBytes(u"small.velorinebackup"_s);
    EXPECT_EQ(QString::fromUtf8(encode(smallFixture())), QString::fromUtf8(golden));
}

TEST(BackupDocument, GoldenFileDecodesToTheFixtureAndValidates)
{
    const auto document = decode(fixtureBytes(u"small.velorinebackup"_s));
    ASSERT_TRUE(document);
    EXPECT_TRUE(*document == smallFixture());
    EXPECT_EQ(document->entries.at(0).score, 9007199254740993LL);
    EXPECT_EQ(validateBackupDocument(*document), std::nullopt);
}

TEST(BackupDocument, EncodingFollowsTheWrittenForm)
{
    const QString json = QString::fromUtf8(encode(smallFixture()));
    EXPECT_TRUE(json.contains(u"\"backupID\" : \"3F2504E0-4F89-41D3-9A0C-0305E82C3301\""_s));
    EXPECT_TRUE(json.contains(u"\"createdAt\" : \"2026-03-03T14:05:09Z\""_s));
    EXPECT_TRUE(json.contains(u"\"thumbnailData\" : \"\\/\\/\\/+AAE=\""_s));
    EXPECT_TRUE(json.contains(u"\"score\" : 9007199254740993"_s));
    EXPECT_TRUE(json.contains(u"Salon d’Été"_s));
    EXPECT_FALSE(json.contains(u"null"_s));
    // The one salon date that is set and two entry dates; one photograph, score and pair of links.
    EXPECT_EQ(json.count(u"Date\" :"_s), 1 + 2);
    EXPECT_FALSE(json.contains(u"judgingDate"_s));
    EXPECT_EQ(json.count(u"thumbnailData"_s), 1);
    EXPECT_EQ(json.count(u"\"score\""_s), 1);
    EXPECT_EQ(json.count(u"\"imageID\""_s), 1);
    EXPECT_EQ(json.count(u"\"salonID\""_s), 1);
    EXPECT_EQ(json.count(u"customEntryClass"_s), 1);
}

TEST(BackupDocument, EmptyDocumentRoundTripsAndValidates)
{
    BackupDocument empty = smallFixture();
    empty.images.clear();
    empty.salons.clear();
    empty.entries.clear();
    const QByteArray bytes = encode(empty);
    EXPECT_TRUE(bytes.contains("\"entries\" : [],"));
    const auto decoded = decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(*decoded == empty);
    EXPECT_EQ(validateBackupDocument(*decoded), std::nullopt);
}

TEST(BackupDocument, LargePhotographsRoundTripByteForByte)
{
    BackupDocument document = smallFixture();
    for (qsizetype size : {qsizetype(1), qsizetype(2), qsizetype(49152), qsizetype(300 * 1024 + 7)}) {
        QByteArray photo(size, Qt::Uninitialized);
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
    const auto decoded = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(encode(smallFixture()), &error);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->images.at(0).thumbnailData, QByteArray());
    EXPECT_EQ(decoded->images.at(1).thumbnailData, std::nullopt);

    const QByteArray damaged = editedFixture([](QJsonObject &root) {
        editFirst(root, u"images"_s, [](QJsonObject &image) { image[u"thumbnailData"_s] = u"A*=="_s; });
    });
    EXPECT_FALSE(BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(damaged, &error));
}

TEST(BackupDocument, DatesAreWrittenInUtcToWholeSeconds)
{
    const QDateTime withFraction = utc(2025, 12, 31, 23, 59, 59).addMSecs(999);
    EXPECT_EQ(BackupEncoder::dateText(withFraction), u"2025-12-31T23:59:59Z"_s);
    const QDateTime summer(QDate(2025, 7, 1), QTime(9, 30), QTimeZone("Europe/London"));
    EXPECT_EQ(BackupEncoder::dateText(summer), u"2025-07-01T08:30:00Z"_s);
    EXPECT_EQ(BackupEncoder::dateText(QDateTime()), std::nullopt);

    BackupDocument document = smallFixture();
    document.entries[0].entryDate = withFraction;
    const auto decoded = decode(encode(document));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->entries.at(0).entryDate, utc(2025, 12, 31, 23, 59, 59));

    document.images[1].dateAdded = QDateTime();
    BackupError error = BackupError::invalidBackup();
    EXPECT_TRUE(BackupEncoder().encoded(document, &error).isEmpty());
    EXPECT_EQ(error.description(), u"The backup could not be written: the date “dateAdded” of image 2 is not a valid "
                                   u"date between the years 1 and 9999."_s);
}

TEST(BackupDocument, DateParsingAcceptsOnlyInternetDateTimesWithoutFractions)
{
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
    for (const auto &c : cases)
        EXPECT_EQ(BackupDecoder::parseDate(c.text), c.expected) << c.text.toStdString();
}

TEST(BackupDocument, OptionalValuesMayBeMissingOrNullAndUnknownKeysAreIgnored)
{
    const QByteArray edited = editedFixture([](QJsonObject &root) {
        root[u"futureHeader"_s] = u"x"_s;
        editFirst(root, u"entries"_s, [](QJsonObject &entry) {
            entry.remove(u"customEntryClass"_s);
            entry.remove(u"score"_s);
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
    BackupDocument expected = smallFixture();
    expected.entries[0].customEntryClass.reset();
    expected.entries[0].score.reset();
    expected.entries[0].imageID.reset();
    expected.images[0].thumbnailData.reset();
    EXPECT_TRUE(*decoded == expected);
}

TEST(BackupDocument, DecodingFailsWithAMessageNamingTheProblem)
{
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
    for (const auto &c : cases) {
        QString message;
        EXPECT_FALSE(decode(c.json, &message)) << c.expectedText.toStdString();
        EXPECT_TRUE(message.startsWith(u"The file could not be read as a Velorine backup: "_s));
        EXPECT_TRUE(message.contains(c.expectedText)) << message.toStdString();
    }
}

TEST(BackupDocument, ValidationChecksInItsOrder)
{
    const auto changed = [](const std::function<void(BackupDocument &)> &edit) {
        BackupDocument document = smallFixture();
        edit(document);
        return validateBackupDocument(document);
    };
    const auto invalid = BackupError::invalidBackup();
    const auto duplicates = BackupError::duplicateIdentifiers();
    const auto broken = BackupError::brokenRelationship();
    EXPECT_EQ(changed([](BackupDocument &d) { d.appName = u"velorine"_s; }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.formatVersion = 2; }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.appVersion.clear(); }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.appBuild.clear(); }), invalid);
    EXPECT_EQ(changed([](BackupDocument &d) { d.appVersion = d.appBuild = u"Development"_s; }), std::nullopt);
    EXPECT_EQ(changed([](BackupDocument &d) { d.images[1].id = d.images[0].id; }), duplicates);
    EXPECT_EQ(changed([](BackupDocument &d) { d.salons.append(d.salons[0]); }), duplicates);
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[1].id = d.entries[0].id; }), duplicates);
    EXPECT_EQ(changed([](BackupDocument &d) { d.salons[0].id = d.images[0].id; d.entries[0].salonID = d.images[0].id; }),
              std::nullopt);
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[0].salonID = u"sal-1"_s; }), broken);
    EXPECT_EQ(changed([](BackupDocument &d) { d.entries[1].imageID = u"SAL-1"_s; }), broken);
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

// A device that takes only the first few bytes.
class FullDevice : public QIODevice
{
public:
    FullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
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
    document.images[0].thumbnailData = QByteArray(1 << 20, 'x');
    FullDevice device;
    const auto error = BackupEncoder().encode(document, device);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackupError::Kind::fileSystem);
    EXPECT_TRUE(error->description().contains(u"No space left on device"_s));
}

} // namespace
