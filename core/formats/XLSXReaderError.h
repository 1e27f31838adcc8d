#pragma once

// A failure of the XLSX workbook reader: the file is no readable workbook, or one of its parts
// cannot be read or parsed.

#include <QString>

class XLSXReaderError
{
public:
    XLSXReaderError() = default;
    explicit XLSXReaderError(QString description) : m_description(std::move(description)) {}

    // The sentence shown to the user.
    const QString &description() const { return m_description; }

private:
    QString m_description;
};
