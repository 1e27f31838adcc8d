#pragma once

// A failure of the ZIP archive layer: opening, reading, changing or writing an archive.

#include <QString>

class ZipError
{
public:
    ZipError() = default;
    explicit ZipError(QString description) : m_description(std::move(description)) {}

    // The sentence shown to the user: what could not be done, with which archive or entry, and
    // why (the archive library's reason, such as "CRC error").
    const QString &description() const { return m_description; }

private:
    QString m_description;
};
