/*
 * Streams a BackupDocument to a device as one JSON object through JsonStreamWriter, writing the
 * keys of each object in ascending order by hand. The helpers in the anonymous namespace each
 * write one record. A single DateWriter is shared by all of them and keeps only the first error: a
 * bad date, a photograph that could not be loaded, or a record too large for the reader. encode
 * checks that error after every record and stops the list loops once it is set, yet still closes
 * the arrays and the object; encoded runs encode into an in-memory buffer.
 */
#include "backup/BackupEncoder.h"

#include <QBuffer>

#include "backup/BackupDocumentReader.h"
#include "formats/JsonStreamWriter.h"
#include "platform/BusyIndicator.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// Collects the first value that cannot be written (a date, a photograph that cannot be read, or
// a record with more text than a backup's reader takes) while the document is streamed.
struct DateWriter {
    JsonStreamWriter &json;
    std::optional<BackupError> error;

    // A record whose text, photographs apart, passes what the reader gives one record is not
    // written: no reading of the backup would take it. Its text is counted from the separator
    // before it, a few bytes more than the reader counts.
    void checkRecordSize(qint64 start, qint64 photographLetters, const QString &record)
    {
        constexpr qint64 budget = qint64(BackupDocumentReader::maximumValueSize);
        // The record's size is how far json.size() grew since `start`, less its photograph's
        // Base64 letters. For example, 17 MiB written with 2 MiB of letters counts 15 MiB, which
        // is within the 16 MiB budget. The method returns early once an error is held, so the
        // first one stays.
        if (json.size() - start - photographLetters <= budget || error)
            return;
        // budget >> 20 turns the byte budget back into megabytes, so the message names 16.
        error = BackupError::unwritable(
            u"%1 holds more than the %2 MB of text, photographs apart, that a backup may give one record. Shorten "
            u"its notes or its other texts, then try again."_s.arg(record).arg(budget >> 20));
    }

    void write(QLatin1StringView key, const QDateTime &date, const QString &where)
    {
        json.key(key);
        const auto text = BackupEncoder::dateText(date);
        // Only the first failure is kept; later bad dates are still written but not reported.
        if (!text && !error) {
            error = BackupError::unwritable(
                u"the date “%1” of %2 is not a valid date between the years 1 and 9999."_s.arg(QLatin1StringView(key), where));
        }
        // An unwritable date still gets an empty string, so the key keeps a value and the object
        // stays well formed.
        json.stringValue(text.value_or(QString()));
    }
};

void writeString(JsonStreamWriter &json, QLatin1StringView key, const QString &text)
{
    json.key(key);
    json.stringValue(text);
}

void writeBool(JsonStreamWriter &json, QLatin1StringView key, bool value)
{
    json.key(key);
    json.boolValue(value);
}

// Returns the bytes of the photograph's Base64 text, without its quotes.
qint64 writeImage(JsonStreamWriter &json, DateWriter &dates, const BackupDocument &document, qsizetype index)
{
    const ImageRecord &image = document.images.at(index);
    json.beginObject();
    dates.write("dateAdded"_L1, image.dateAdded, u"image %1"_s.arg(index + 1));
    writeString(json, "id"_L1, image.id);
    writeString(json, "notes"_L1, image.notes);
    writeString(json, "originalFilename"_L1, image.originalFilename);
    // A deferred photograph is read here and released once written.
    std::optional<BackupError> readError;
    // The loader runs only when the image is marked deferred and the document supplies one. Its
    // error is adopted only if no earlier error is held.
    const std::optional<QByteArray> deferred = image.thumbnailDeferred && document.deferredThumbnail
                                                   ? document.deferredThumbnail(index, readError)
                                                   : std::nullopt;
    if (readError && !dates.error)
        dates.error = readError;
    qint64 letters = 0;
    // A deferred image uses only the loaded bytes and never thumbnailData. When neither source
    // gives bytes, the thumbnailData key is left out.
    if (const std::optional<QByteArray> &photograph = image.thumbnailDeferred ? deferred : image.thumbnailData) {
        json.key("thumbnailData"_L1);
        const qint64 start = json.size();
        json.base64Value(*photograph);
        // The size grown, less the two quotes: 4 letters written as 6 bytes give 4.
        letters = json.size() - start - 2;
    }
    writeString(json, "title"_L1, image.title);
    json.endObject();
    return letters;
}

void writeSalon(JsonStreamWriter &json, DateWriter &dates, const SalonRecord &salon, qsizetype index)
{
    const QString where = u"salon %1"_s.arg(index + 1);
    json.beginObject();
    writeString(json, "bpeReference"_L1, salon.bpeReference);
    // An absent optional date is left out entirely rather than written empty.
    if (salon.closingDate)
        dates.write("closingDate"_L1, *salon.closingDate, where);
    writeString(json, "countryValue"_L1, salon.countryValue);
    writeString(json, "fiapReference"_L1, salon.fiapReference);
    writeString(json, "gpuReference"_L1, salon.gpuReference);
    writeBool(json, "hasBPEPatronage"_L1, salon.hasBPEPatronage);
    writeBool(json, "hasFIAPPatronage"_L1, salon.hasFIAPPatronage);
    writeBool(json, "hasGPUPatronage"_L1, salon.hasGPUPatronage);
    writeBool(json, "hasIAAPPatronage"_L1, salon.hasIAAPPatronage);
    writeBool(json, "hasPSAPatronage"_L1, salon.hasPSAPatronage);
    writeBool(json, "hasUKICPGPatronage"_L1, salon.hasUKICPGPatronage);
    writeString(json, "iaapReference"_L1, salon.iaapReference);
    writeString(json, "iaapTypeValue"_L1, salon.iaapTypeValue);
    writeString(json, "id"_L1, salon.id);
    if (salon.judgingDate)
        dates.write("judgingDate"_L1, *salon.judgingDate, where);
    writeString(json, "name"_L1, salon.name);
    writeString(json, "notes"_L1, salon.notes);
    writeString(json, "psaReference"_L1, salon.psaReference);
    if (salon.resultsDate)
        dates.write("resultsDate"_L1, *salon.resultsDate, where);
    writeString(json, "ukicpgReference"_L1, salon.ukicpgReference);
    json.endObject();
}

void writeEntry(JsonStreamWriter &json, DateWriter &dates, const EntryRecord &entry, qsizetype index)
{
    json.beginObject();
    if (entry.customEntryClass)
        writeString(json, "customEntryClass"_L1, *entry.customEntryClass);
    writeString(json, "entryClassValue"_L1, entry.entryClassValue);
    dates.write("entryDate"_L1, entry.entryDate, u"entry %1"_s.arg(index + 1));
    writeString(json, "id"_L1, entry.id);
    if (entry.imageID)
        writeString(json, "imageID"_L1, *entry.imageID);
    writeString(json, "imageTypeValue"_L1, entry.imageTypeValue);
    writeString(json, "notes"_L1, entry.notes);
    writeString(json, "psaDivisionValue"_L1, entry.psaDivisionValue);
    writeString(json, "psaStarPathValue"_L1, entry.psaStarPathValue);
    if (entry.salonID)
        writeString(json, "salonID"_L1, *entry.salonID);
    // An absent score leaves the key out; a present one is written as an exact integer.
    if (entry.score) {
        json.key("score"_L1);
        json.integerValue(*entry.score);
    }
    writeString(json, "statusValue"_L1, entry.statusValue);
    writeString(json, "submittedTitle"_L1, entry.submittedTitle);
    json.endObject();
}

} // namespace

std::optional<QString> BackupEncoder::dateText(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    // The year is checked after conversion to UTC, so a local time near a year boundary is judged
    // by its UTC year.
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    if (day.year() < 1 || day.year() > 9999)
        return std::nullopt;
    const QTime time = utc.time();
    // Written digit by digit: a backup holds tens of thousands of dates.
    char text[20];
    // Writes the last `digits` decimal digits of value from right to left, padding with zeros. For
    // example, put(5, 3, 2) writes '0' at 5 and '3' at 6. The year check keeps it to four digits.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = '-';
    put(5, day.month(), 2);
    text[7] = '-';
    put(8, day.day(), 2);
    text[10] = 'T';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    text[19] = 'Z';
    return QString::fromLatin1(text, 20);
}

std::optional<BackupError> BackupEncoder::encode(const BackupDocument &document, QIODevice &device) const
{
    JsonStreamWriter json(device);
    DateWriter dates{json, std::nullopt};

    json.beginObject();
    writeString(json, "appBuild"_L1, document.appBuild);
    writeString(json, "appName"_L1, document.appName);
    writeString(json, "appVersion"_L1, document.appVersion);
    // The identifier is written without braces and in upper case.
    writeString(json, "backupID"_L1, document.backupID.toString(QUuid::WithoutBraces).toUpper());
    dates.write("createdAt"_L1, document.createdAt, u"the backup"_s);
    json.key("entries"_L1);
    json.beginArray();
    // Each list loop stops at the first recorded error or writer error, but the array is still
    // closed afterwards.
    for (qsizetype i = 0; i < document.entries.size() && !dates.error && !json.hasError(); ++i) {
        BusyIndicator::pulse();
        // `start` is taken before the record, so checkRecordSize measures this record alone.
        const qint64 start = json.size();
        writeEntry(json, dates, document.entries.at(i), i);
        dates.checkRecordSize(start, 0, u"entry %1"_s.arg(i + 1));
    }
    json.endArray();
    json.key("formatVersion"_L1);
    json.integerValue(document.formatVersion);
    json.key("images"_L1);
    json.beginArray();
    for (qsizetype i = 0; i < document.images.size() && !dates.error && !json.hasError(); ++i) {
        BusyIndicator::pulse();
        const qint64 start = json.size();
        const qint64 letters = writeImage(json, dates, document, i);
        dates.checkRecordSize(start, letters, u"image %1 (“%2”)"_s.arg(i + 1).arg(document.images.at(i).title));
    }
    json.endArray();
    json.key("salons"_L1);
    json.beginArray();
    for (qsizetype i = 0; i < document.salons.size() && !dates.error && !json.hasError(); ++i) {
        const qint64 start = json.size();
        writeSalon(json, dates, document.salons.at(i), i);
        dates.checkRecordSize(start, 0, u"salon %1 (“%2”)"_s.arg(i + 1).arg(document.salons.at(i).name));
    }
    json.endArray();
    writeString(json, "systemVersion"_L1, document.systemVersion);
    json.endObject();

    // A value error takes precedence, and flush is not called in that case.
    if (dates.error)
        return dates.error;
    // A failed flush becomes a fileSystem error carrying the writer's error string.
    if (!json.flush())
        return BackupError::fileSystem(u"The backup could not be written: %1"_s.arg(json.errorString()));
    return std::nullopt;
}

QByteArray BackupEncoder::encoded(const BackupDocument &document, BackupError *error) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // On failure the partly written bytes are discarded and an empty array is returned; the error
    // is copied out only when a pointer is given.
    buffer.open(QIODevice::WriteOnly);
    if (const auto failure = encode(document, buffer)) {
        if (error)
            *error = *failure;
        return {};
    }
    return bytes;
}
