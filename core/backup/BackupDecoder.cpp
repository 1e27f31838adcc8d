#include "backup/BackupDecoder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Reads the members of one JSON object; the first failure is kept and later reads return
// defaults, so a record is read straight through and checked once at the end.
class ObjectReader
{
public:
    ObjectReader(const QJsonObject &object, QString where, std::optional<BackupError> &failure)
        : m_object(object), m_where(std::move(where)), m_failure(failure)
    {
    }

    QString string(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (value.isString())
            return value.toString();
        if (!value.isUndefined())
            fail(key, u"is not a text"_s);
        return {};
    }

    std::optional<QString> optionalString(QLatin1StringView key)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (value.isString())
            return value.toString();
        fail(key, u"is not a text"_s);
        return std::nullopt;
    }

    bool boolean(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (value.isBool())
            return value.toBool();
        if (!value.isUndefined())
            fail(key, u"is not true or false"_s);
        return false;
    }

    qint64 integer(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (value.isUndefined())
            return 0;
        return integerOf(key, value).value_or(0);
    }

    std::optional<qint64> optionalInteger(QLatin1StringView key)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return integerOf(key, value);
    }

    QDateTime date(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (value.isUndefined())
            return {};
        return dateOf(key, value).value_or(QDateTime());
    }

    std::optional<QDateTime> optionalDate(QLatin1StringView key)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return dateOf(key, value);
    }

    std::optional<QByteArray> optionalBase64(QLatin1StringView key, bool keep)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            fail(key, u"is not a text"_s);
            return std::nullopt;
        }
        const QByteArray text = value.toString().toLatin1();
        auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (text.size() % 4 != 0 || result.decodingStatus != QByteArray::Base64DecodingStatus::Ok
            || !isBase64Alphabet(text)) {
            fail(key, u"is not valid Base64"_s);
            return std::nullopt;
        }
        if (!keep)
            return QByteArray();
        return std::move(result.decoded);
    }

    QJsonArray array(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (value.isArray())
            return value.toArray();
        if (!value.isUndefined())
            fail(key, u"is not a list"_s);
        return {};
    }

    bool failed() const { return m_failure.has_value(); }

    void fail(QLatin1StringView key, const QString &problem)
    {
        if (!m_failure)
            m_failure = BackupError::unreadable(u"the value of “%1” in %2 %3."_s.arg(key, m_where, problem));
    }

private:
    QJsonValue required(QLatin1StringView key)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull()) {
            if (!m_failure)
                m_failure = BackupError::unreadable(u"the key “%1” is missing in %2."_s.arg(key, m_where));
            return QJsonValue(QJsonValue::Undefined);
        }
        return value;
    }

    std::optional<qint64> integerOf(QLatin1StringView key, const QJsonValue &value)
    {
        if (value.isDouble()) {
            // Integers within 64 bits are kept exactly by the parser; a number with a fraction or
            // an exponent arrives as a double and is accepted only when it is a whole number.
            const QVariant variant = value.toVariant();
            if (variant.typeId() == QMetaType::LongLong)
                return variant.toLongLong();
            const double number = value.toDouble();
            if (std::isfinite(number) && std::trunc(number) == number && number >= -9.2233720368547e18
                && number <= 9.2233720368547e18)
                return static_cast<qint64>(number);
        }
        fail(key, u"is not a whole number"_s);
        return std::nullopt;
    }

    std::optional<QDateTime> dateOf(QLatin1StringView key, const QJsonValue &value)
    {
        if (value.isString()) {
            if (auto date = BackupDecoder::parseDate(value.toString()))
                return date;
        }
        fail(key, u"is not an ISO 8601 date and time without fractional seconds"_s);
        return std::nullopt;
    }

    static bool isBase64Alphabet(const QByteArray &text)
    {
        qsizetype padding = 0;
        for (char c : text) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                || c == '+' || c == '/';
            if (c == '=') {
                ++padding;
            } else if (!letter || padding > 0) {
                return false;
            }
        }
        return padding <= 2;
    }

    const QJsonObject &m_object;
    QString m_where;
    std::optional<BackupError> &m_failure;
};

ImageRecord readImage(ObjectReader &r, bool keepThumbnails)
{
    ImageRecord image;
    image.id = r.string("id"_L1);
    image.title = r.string("title"_L1);
    image.originalFilename = r.string("originalFilename"_L1);
    image.thumbnailData = r.optionalBase64("thumbnailData"_L1, keepThumbnails);
    image.notes = r.string("notes"_L1);
    image.dateAdded = r.date("dateAdded"_L1);
    return image;
}

SalonRecord readSalon(ObjectReader &r)
{
    SalonRecord salon;
    salon.id = r.string("id"_L1);
    salon.name = r.string("name"_L1);
    salon.countryValue = r.string("countryValue"_L1);
    salon.closingDate = r.optionalDate("closingDate"_L1);
    salon.judgingDate = r.optionalDate("judgingDate"_L1);
    salon.resultsDate = r.optionalDate("resultsDate"_L1);
    salon.hasFIAPPatronage = r.boolean("hasFIAPPatronage"_L1);
    salon.fiapReference = r.string("fiapReference"_L1);
    salon.hasPSAPatronage = r.boolean("hasPSAPatronage"_L1);
    salon.psaReference = r.string("psaReference"_L1);
    salon.hasIAAPPatronage = r.boolean("hasIAAPPatronage"_L1);
    salon.iaapReference = r.string("iaapReference"_L1);
    salon.iaapTypeValue = r.string("iaapTypeValue"_L1);
    salon.hasGPUPatronage = r.boolean("hasGPUPatronage"_L1);
    salon.gpuReference = r.string("gpuReference"_L1);
    salon.hasBPEPatronage = r.boolean("hasBPEPatronage"_L1);
    salon.bpeReference = r.string("bpeReference"_L1);
    salon.hasUKICPGPatronage = r.boolean("hasUKICPGPatronage"_L1);
    salon.ukicpgReference = r.string("ukicpgReference"_L1);
    salon.notes = r.string("notes"_L1);
    return salon;
}

EntryRecord readEntry(ObjectReader &r)
{
    EntryRecord entry;
    entry.id = r.string("id"_L1);
    entry.submittedTitle = r.string("submittedTitle"_L1);
    entry.entryClassValue = r.string("entryClassValue"_L1);
    entry.customEntryClass = r.optionalString("customEntryClass"_L1);
    entry.psaDivisionValue = r.string("psaDivisionValue"_L1);
    entry.psaStarPathValue = r.string("psaStarPathValue"_L1);
    entry.score = r.optionalInteger("score"_L1);
    entry.statusValue = r.string("statusValue"_L1);
    entry.imageTypeValue = r.string("imageTypeValue"_L1);
    entry.entryDate = r.date("entryDate"_L1);
    entry.notes = r.string("notes"_L1);
    entry.imageID = r.optionalString("imageID"_L1);
    entry.salonID = r.optionalString("salonID"_L1);
    return entry;
}

// Reads every element of a list of records; false once a failure is recorded.
template <typename Record, typename Read>
bool readList(const QJsonArray &array, const QString &kind, QList<Record> &out,
              std::optional<BackupError> &failure, Read read)
{
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        const QString where = u"%1 %2"_s.arg(kind).arg(i + 1);
        if (!element.isObject()) {
            failure = BackupError::unreadable(u"%1 is not an object."_s.arg(where));
            return false;
        }
        const QJsonObject object = element.toObject();
        ObjectReader reader(object, where, failure);
        out.append(read(reader));
        if (failure)
            return false;
    }
    return true;
}

} // namespace

std::optional<QDateTime> BackupDecoder::parseDate(QStringView text)
{
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):?(\\d{2}))$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime date(day, time, Qt::UTC);
    if (!match.hasCaptured(7)) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const qint64 offset = (hours * 60 + minutes) * 60;
        date = date.addSecs(match.capturedView(8) == u"+" ? -offset : offset);
    }
    // Only dates that a backup can write again are read.
    if (date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

std::optional<BackupDocument> BackupDecoder::decode(const QByteArray &json, BackupError *error) const
{
    std::optional<BackupError> failure;
    const auto finish = [&]() -> std::optional<BackupDocument> {
        if (error)
            *error = *failure;
        return std::nullopt;
    };

    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        failure = BackupError::unreadable(u"it is not valid JSON (%1 at byte %2)."_s.arg(parseError.errorString())
                                              .arg(parseError.offset));
        return finish();
    }
    if (!parsed.isObject()) {
        failure = BackupError::unreadable(u"it does not hold a JSON object."_s);
        return finish();
    }

    const QJsonObject root = parsed.object();
    ObjectReader r(root, u"the backup"_s, failure);
    BackupDocument document;
    document.formatVersion = r.integer("formatVersion"_L1);
    const QString backupID = r.string("backupID"_L1);
    if (!r.failed()) {
        static const QRegularExpression uuidPattern(
            u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
        if (uuidPattern.match(backupID).hasMatch())
            document.backupID = QUuid::fromString(backupID);
        else
            r.fail("backupID"_L1, u"is not a UUID"_s);
    }
    document.createdAt = r.date("createdAt"_L1);
    document.appName = r.string("appName"_L1);
    document.appVersion = r.string("appVersion"_L1);
    document.appBuild = r.string("appBuild"_L1);
    document.systemVersion = r.string("systemVersion"_L1);
    const QJsonArray images = r.array("images"_L1);
    const QJsonArray salons = r.array("salons"_L1);
    const QJsonArray entries = r.array("entries"_L1);
    if (failure)
        return finish();

    const bool keep = m_thumbnails == Thumbnails::keep;
    if (!readList(images, u"image"_s, document.images, failure,
                  [keep](ObjectReader &reader) { return readImage(reader, keep); })
        || !readList(salons, u"salon"_s, document.salons, failure, readSalon)
        || !readList(entries, u"entry"_s, document.entries, failure, readEntry))
        return finish();
    return document;
}

std::optional<BackupDocument> BackupDecoder::decodeFile(const QString &path, BackupError *error) const
{
    QFile file;
    const auto fail = [&](const QString &description) -> std::optional<BackupDocument> {
        if (error)
            *error = BackupError::fileSystem(description);
        return std::nullopt;
    };
    // Only a regular file is read. The file is opened without waiting and checked before any
    // read: a named pipe or a device would otherwise block the application for good.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        if (error)
            *error = BackupError::invalidBackup();
        return std::nullopt;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    if (size > maximumFileSize)
        return fail(u"The file “%1” is too large to be a Velorine backup."_s.arg(path));
    if (size == 0)
        return decode(QByteArray(), error);
    // A mapped file is paged in from disk instead of being copied onto the heap.
    if (uchar *mapped = file.map(0, size)) {
        const auto document = decode(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size), error);
        file.unmap(mapped);
        return document;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, file.errorString()));
    return decode(bytes, error);
}
