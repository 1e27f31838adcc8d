#pragma once

// A failure of the XLSX workbook reader: the file is no readable workbook, or one of its parts
// cannot be read or parsed, or reading it would pass one of the reader's bounds.

#include <QString>

class XLSXReaderError
{
public:
    enum class Kind {
        // A part cannot be read or parsed, or reading the file would pass a bound: the
        // description says which, and why.
        failed,
        // The file cannot be opened as a ZIP package at all (not an archive, or unreadable).
        notAPackage,
        // The package opens but holds no workbook part.
        noWorkbookPart,
    };

    XLSXReaderError() = default;
    explicit XLSXReaderError(QString description, Kind kind = Kind::failed)
        : m_description(std::move(description)), m_kind(kind)
    {
    }

    // The sentence shown to the user.
    const QString &description() const { return m_description; }
    Kind kind() const { return m_kind; }

private:
    QString m_description;
    Kind m_kind = Kind::failed;
};
