#include "import/VelorineCSVReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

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

} // namespace

std::optional<CSVReadingResult> readCSV(const QString &path, VelorineCSVImportError *error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.exists() && info.size() > maximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    if (!file.open(QIODevice::ReadOnly))
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    // Reads at most one byte beyond the limit, so a file that grew since the check is refused
    // without being read whole.
    const QByteArray bytes = file.read(maximumFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    if (bytes.size() > maximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    return readCSVData(bytes, error);
}

std::optional<CSVReadingResult> readCSVData(const QByteArray &bytes, VelorineCSVImportError *error)
{
    if (bytes.size() > maximumFileSize)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::fileTooLarge());
    const auto text = decodeCSVText(bytes);
    if (!text)
        return fail<CSVReadingResult>(error, VelorineCSVImportError::unreadableCSV());
    return readCSVText(*text, error);
}

std::optional<QString> decodeCSVText(const QByteArray &bytes)
{
    // The decoder is told to keep a leading mark, so that only the one dropped here is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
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
    const auto records = parseRecords(text, error);
    if (!records)
        return std::nullopt;
    if (records->isEmpty())
        return fail<CSVReadingResult>(error, VelorineCSVImportError::emptyFile());

    QHash<QString, int> headingByKey;
    const QStringList &known = csvKnownHeadings();
    for (int index = 0; index < known.size(); ++index)
        headingByKey.insert(known.at(index).trimmed().toLower(), index);

    CSVReadingResult result;
    CSVHeadingColumns columns;
    columns.fill(-1);
    const QStringList &headingCells = records->first().values;
    for (qsizetype column = 0; column < headingCells.size(); ++column) {
        const QString cell = headingCells.at(column).trimmed();
        if (cell.isEmpty())
            continue;
        const auto found = headingByKey.constFind(cell.toLower());
        if (found == headingByKey.cend()) {
            result.ignoredColumnHeadings.append(cell);
        } else if (columns[size_t(found.value())] < 0) {
            columns[size_t(found.value())] = column;
        }
    }

    QStringList missing;
    for (CSVHeading required : {CSVHeading::imageTitle, CSVHeading::salonName}) {
        if (columns[size_t(required)] < 0)
            missing.append(csvHeadingText(required));
    }
    if (!missing.isEmpty())
        return fail<CSVReadingResult>(error, VelorineCSVImportError::missingRequiredHeadings(missing));

    result.sourceRows.reserve(records->size() - 1);
    for (qsizetype index = 1; index < records->size(); ++index) {
        const CSVRecord &record = records->at(index);
        CSVRowValues values = rowValues(record.values, columns);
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
            continue;
        }
        ++result.rowsRead;
        result.sourceRows.append(CSVSourceRow{QUuid::createUuid(), record.rowNumber, std::move(values)});
    }
    return result;
}

std::optional<QList<CSVRecord>> parseRecords(const QString &text, VelorineCSVImportError *error)
{
    QList<CSVRecord> records;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool hasContent = false;
    qint64 line = 1;
    qint64 recordStartLine = 1;

    const qsizetype length = text.size();
    const QChar *characters = text.constData();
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
                    field.append(u'"');
                    index += 2;
                    continue;
                }
                inQuotes = false;
                ++index;
                continue;
            }
            if (character == u'\r' || character == u'\n') {
                field.append(character);
                if (character == u'\r' && index + 1 < length && characters[index + 1] == u'\n') {
                    field.append(u'\n');
                    ++index;
                }
                ++line;
                ++index;
                continue;
            }
            field.append(character);
            ++index;
            continue;
        }

        if (character == u',') {
            fields.append(field);
            field.clear();
            hasContent = false;
        } else if (character == u'\r' || character == u'\n') {
            fields.append(field);
            records.append(CSVRecord{recordStartLine, fields});
            if (character == u'\r' && index + 1 < length && characters[index + 1] == u'\n')
                ++index;
            ++line;
            recordStartLine = line;
            fields.clear();
            field.clear();
            hasContent = false;
        } else if (character == u'"') {
            // A quote opens a quoted section at the start of a field (after white space), or
            // again after an empty quoted section; after any other text it is malformed.
            if (hasContent && !isBlankAfterFieldTrim(field))
                return fail<QList<CSVRecord>>(error, VelorineCSVImportError::malformedCSV(line));
            inQuotes = true;
            hasContent = true;
        } else {
            field.append(character);
            if (!isFieldWhiteSpace(character))
                hasContent = true;
        }
        ++index;
    }

    if (inQuotes)
        return fail<QList<CSVRecord>>(error, VelorineCSVImportError::malformedCSV(line));
    if (field.isEmpty() && !hasContent && fields.isEmpty()) {
        if (records.isEmpty())
            return fail<QList<CSVRecord>>(error, VelorineCSVImportError::emptyFile());
        return records;
    }
    fields.append(field);
    records.append(CSVRecord{recordStartLine, fields});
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
