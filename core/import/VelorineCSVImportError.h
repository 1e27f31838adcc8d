#pragma once

// The error of reading a CSV file; description() is the sentence the failure alert shows.

#include <QString>
#include <QStringList>
#include <utility>

class VelorineCSVImportError
{
public:
    enum class Kind {
        malformedCSV,
        missingRequiredHeadings,
        unreadableCSV,
        emptyFile,
        fileTooLarge,
        fieldTooLong,
        tooManyColumns,
        tooManyRows,
        tooMuchText,
    };

    // A quote after text in an unquoted field, or a quoted field still open at the end; row is
    // the line on which the tokenizer stood.
    static VelorineCSVImportError malformedCSV(qint64 row) { return {Kind::malformedCSV, row, {}}; }
    // The required headings that are missing, in the order "Image Title", "Salon Name".
    static VelorineCSVImportError missingRequiredHeadings(const QStringList &headings)
    {
        return {Kind::missingRequiredHeadings, 0, headings};
    }
    // The file could not be read, or is not valid UTF-8.
    static VelorineCSVImportError unreadableCSV() { return {Kind::unreadableCSV, 0, {}}; }
    static VelorineCSVImportError emptyFile() { return {Kind::emptyFile, 0, {}}; }
    // The file is larger than the reader accepts; it was not read.
    static VelorineCSVImportError fileTooLarge() { return {Kind::fileTooLarge, 0, {}}; }
    // A field of the record that begins on `row` is longer than ImportLimits::csvMaximumFieldLength.
    static VelorineCSVImportError fieldTooLong(qint64 row) { return {Kind::fieldTooLong, row, {}}; }
    // The record that begins on `row` has more fields than ImportLimits::csvMaximumColumnCount.
    static VelorineCSVImportError tooManyColumns(qint64 row) { return {Kind::tooManyColumns, row, {}}; }
    // The file has more rows to read than ImportLimits::maximumRowCount.
    static VelorineCSVImportError tooManyRows() { return {Kind::tooManyRows, 0, {}}; }
    // The values of the rows read hold more characters than ImportLimits::maximumKeptCharacters.
    static VelorineCSVImportError tooMuchText() { return {Kind::tooMuchText, 0, {}}; }

    VelorineCSVImportError() = default;

    Kind kind() const { return m_kind; }
    qint64 row() const { return m_row; }
    const QStringList &missingHeadings() const { return m_headings; }
    QString description() const;

    bool operator==(const VelorineCSVImportError &) const = default;

private:
    VelorineCSVImportError(Kind kind, qint64 row, QStringList headings)
        : m_kind(kind), m_row(row), m_headings(std::move(headings))
    {
    }

    Kind m_kind = Kind::unreadableCSV;
    qint64 m_row = 0;
    QStringList m_headings;
};
