#include "import/VelorineCSVReader.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QHash>
#include <QStringDecoder>

#include "import/ImportLimits.h"
#include "platform/BusyIndicator.h"
#include "platform/TextUnits.h"

namespace VelorineCSVImport {

namespace {

// White space of the tokenizer: the Unicode space separators and the horizontal tab. Line
// breaks are not white space here.
bool isFieldWhiteSpace(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

bool isBlankAfterFieldTrim(const QString &field)
{
    for (QChar character : field) {
        if (!isFieldWhiteSpace(character))
            return false;
    }
    return true;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

template <typename T>
std::optional<T> fail(VelorineCSVImportError *error, const VelorineCSVImportError &value)
{
    if (error)
        *error = value;
    return std::nullopt;
}

// The tokenizer: walks the text and hands each record to `onRecord` (its first line and its
// fields) as soon as it ends; onRecord returns false, having set the error, to stop the walk.
// False when the text is malformed, a field or a record passes its bound, or onRecord stopped it.
template <typename OnRecord>
bool tokenize(const QString &text, VelorineCSVImportError *error, OnRecord &&onRecord)
{
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool hasContent = false;
    qint64 line = 1;
    qint64 recordStartLine = 1;
    qint64 recordCount = 0;

    const qsizetype length = text.size();
    const QChar *characters = text.constData();
    // The characters (code points, so a character outside the Basic Multilingual Plane counts
    // once, as the message about the bound says) of the field so far.
    qint64 fieldCharacters = 0;
    // Adds the UTF-16 code units [from, to) to the field, within the field's bound.
    const auto appendRun = [&](qsizetype from, qsizetype to) {
        qint64 added = to - from;
        for (qsizetype at = from; at < to; ++at)
            added -= characters[at].isLowSurrogate() ? 1 : 0;
        if (fieldCharacters + added > ImportLimits::csvMaximumFieldLength) {
            fail<bool>(error, VelorineCSVImportError::fieldTooLong(recordStartLine));
            return false;
        }
        fieldCharacters += added;
        // A field read in one run (the usual case) is made at its exact size.
        if (field.isEmpty())
            field = QString(characters + from, to - from);
        else
            field.append(characters + from, to - from);
        return true;
    };
    const auto endField = [&]() {
        if (fields.size() >= ImportLimits::csvMaximumColumnCount) {
            fail<bool>(error, VelorineCSVImportError::tooManyColumns(recordStartLine));
            return false;
        }
        fields.append(std::move(field));
        field = QString();
        fieldCharacters = 0;
        hasContent = false;
        return true;
    };
    // A run of ordinary characters ends at a character the tokenizer looks at: a quote, a line
    // break, a comma outside quotes, or a stray invisible to be dropped.
    const auto isSpecial = [](QChar c, bool quoted) {
        return c == u'"' || c == u'\r' || c == u'\n' || (!quoted && c == u',') || TextUnits::isStrayInvisible(c);
    };

    qsizetype index = 0;
    while (index < length) {
        const QChar character = characters[index];
        if (TextUnits::isStrayInvisible(character)) {
            ++index;
            continue;
        }
        if (inQuotes) {
            if (character == u'"') {
                if (index + 1 < length && characters[index + 1] == u'"') {
                    if (!appendRun(index, index + 1))
                        return false;
                    index += 2;
                    continue;
                }
                inQuotes = false;
                ++index;
                continue;
            }
            if (character == u'\r' || character == u'\n') {
                const qsizetype end =
                    character == u'\r' && index + 1 < length && characters[index + 1] == u'\n' ? index + 2
                                                                                               : index + 1;
                if (!appendRun(index, end))
                    return false;
                ++line;
                index = end;
                continue;
            }
            qsizetype end = index + 1;
            while (end < length && !isSpecial(characters[end], true))
                ++end;
            if (!appendRun(index, end))
                return false;
            index = end;
            continue;
        }

        if (character == u',') {
            if (!endField())
                return false;
        } else if (character == u'\r' || character == u'\n') {
            if (!endField())
                return false;
            ++recordCount;
            if (!onRecord(recordStartLine, std::as_const(fields)))
                return false;
            if (character == u'\r' && index + 1 < length && characters[index + 1] == u'\n')
                ++index;
            ++line;
            recordStartLine = line;
            fields.clear();
        } else if (character == u'"') {
            // A quote opens a quoted section at the start of a field (after white space), or
            // again after an empty quoted section; after any other text it is malformed.
            if (hasContent && !isBlankAfterFieldTrim(field)) {
                fail<bool>(error, VelorineCSVImportError::malformedCSV(line));
                return false;
            }
            inQuotes = true;
            hasContent = true;
        } else {
            qsizetype end = index + 1;
            while (end < length && !isSpecial(characters[end], false))
                ++end;
            if (!appendRun(index, end))
                return false;
            for (qsizetype at = index; !hasContent && at < end; ++at)
                hasContent = !isFieldWhiteSpace(characters[at]);
            index = end;
            continue;
        }
        ++index;
    }

    if (inQuotes) {
        fail<bool>(error, VelorineCSVImportError::malformedCSV(line));
        return false;
    }
    if (field.isEmpty() && !hasContent && fields.isEmpty()) {
        if (recordCount == 0) {
            fail<bool>(error, VelorineCSVImportError::emptyFile());
            return false;
        }
        return true;
    }
    if (!endField())
        return false;
    return onRecord(recordStartLine, std::as_const(fields));
}

} // namespace

std::optional<CSVReadingResult> readCSV(const QString &path, VelorineCSVImportError *error)
{
    // Only a regular file is read: a named pipe or a device could block the window for ever. It is
    // opened without waiting for a writer, looked at, and only then read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    }
    if (qint64(status.st_size) > ImportLimits::csvMaximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    // Reads at most one byte beyond the limit, so a file that grew since the check is refused
    // without being read whole.
    QByteArray bytes = file.read(ImportLimits::csvMaximumFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    if (bytes.size() > ImportLimits::csvMaximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    return readCSVData(std::move(bytes), error);
}

std::optional<CSVReadingResult> readCSVData(QByteArray bytes, VelorineCSVImportError *error)
{
    if (bytes.size() > ImportLimits::csvMaximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    const auto text = decodeCSVText(std::move(bytes));
    if (!text)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    return readCSVText(*text, error);
}

std::optional<QString> decodeCSVText(QByteArray bytes)
{
    // The decoder is told to keep a leading mark, so that only the one dropped here is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Only the text is needed from here on: the bytes are let go, when nothing else holds them.
    bytes = QByteArray();
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<CSVReadingResult> readCSVText(const QString &text, VelorineCSVImportError *error)
{
    if (text.isEmpty())
        return fail<CSVReadingResult>(error, VelorineCSVImportError::emptyFile());

    QHash<QString, int> headingByKey;
    const QStringList &known = csvKnownHeadings();
    for (int index = 0; index < known.size(); ++index)
        headingByKey.insert(known.at(index).trimmed().toLower(), index);

    // Each record is turned into its source row as soon as the tokenizer has it, so the file's
    // records are never all held at once: only the sixteen values of the rows kept.
    CSVReadingResult result;
    CSVHeadingColumns columns;
    columns.fill(-1);
    bool headingsRead = false;
    QStringList missing;
    qint64 keptCharacters = 0;
    const bool tokenized = tokenize(text, error, [&](qint64 rowNumber, const QStringList &fields) {
        // Missing headings are reported once the whole text has been found well formed.
        if (!missing.isEmpty())
            return true;
        if (!headingsRead) {
            headingsRead = true;
            for (qsizetype column = 0; column < fields.size(); ++column) {
                const QString cell = fields.at(column).trimmed();
                if (cell.isEmpty())
                    continue;
                const auto found = headingByKey.constFind(cell.toLower());
                if (found == headingByKey.cend()) {
                    result.ignoredColumnHeadings.append(cell);
                } else if (columns[size_t(found.value())] < 0) {
                    columns[size_t(found.value())] = column;
                }
            }
            for (CSVHeading required : {CSVHeading::imageTitle, CSVHeading::salonName}) {
                if (columns[size_t(required)] < 0)
                    missing.append(csvHeadingText(required));
            }
            return true;
        }
        if ((result.rowsRead + result.rowsIgnored) % 1024 == 0)
            BusyIndicator::pulse();
        CSVRowValues values = rowValues(fields, columns);
        bool allBlank = true;
        for (const QString &value : values) {
            if (!isBlank(value)) {
                allBlank = false;
                break;
            }
        }
        if (allBlank || (isBlank(values[size_t(CSVHeading::imageTitle)])
                         && isBlank(values[size_t(CSVHeading::salonName)]))) {
            ++result.rowsIgnored;
            return true;
        }
        if (result.rowsRead >= ImportLimits::maximumRowCount) {
            fail<bool>(error, VelorineCSVImportError::tooManyRows());
            return false;
        }
        for (const QString &value : values)
            keptCharacters += TextUnits::codePointCount(value);
        if (keptCharacters > ImportLimits::maximumKeptCharacters) {
            fail<bool>(error, VelorineCSVImportError::tooMuchText());
            return false;
        }
        ++result.rowsRead;
        result.sourceRows.append(CSVSourceRow{QUuid::createUuid(), rowNumber, std::move(values)});
        return true;
    });
    if (!tokenized)
        return std::nullopt;
    if (!missing.isEmpty())
        return fail<CSVReadingResult>(error, VelorineCSVImportError::missingRequiredHeadings(missing));
    return result;
}

std::optional<QList<CSVRecord>> parseRecords(const QString &text, VelorineCSVImportError *error)
{
    QList<CSVRecord> records;
    const bool tokenized = tokenize(text, error, [&records](qint64 rowNumber, const QStringList &fields) {
        records.append(CSVRecord{rowNumber, fields});
        return true;
    });
    if (!tokenized)
        return std::nullopt;
    return records;
}

CSVRowValues rowValues(const QStringList &values, const CSVHeadingColumns &headingColumns)
{
    CSVRowValues result;
    for (size_t heading = 0; heading < headingColumns.size(); ++heading) {
        const qsizetype column = headingColumns[heading];
        if (column >= 0 && column < values.size())
            result[heading] = values.at(column);
    }
    return result;
}

} // namespace VelorineCSVImport
