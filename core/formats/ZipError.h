#pragma once

// A failure of the ZIP archive layer: opening, reading, changing or writing an archive.

#include <QString>

class ZipError
{
public:
    enum class Kind {
        // The archive or an entry could not be read, changed or written.
        failed,
        // Reading it would pass one of the layer's bounds (the archive's size, its entries, an
        // entry's size): the file may well be an archive, but Velorine does not read it.
        overBound,
    };

    ZipError() = default;
    explicit ZipError(QString description, Kind kind = Kind::failed)
        : m_description(std::move(description)), m_kind(kind)
    {
    }

    // The sentence shown to the user: what could not be done, with which archive or entry, and
    // why (the archive library's reason, such as "CRC error", or the bound that was passed).
    const QString &description() const { return m_description; }
    Kind kind() const { return m_kind; }

private:
    QString m_description;
    Kind m_kind = Kind::failed;
};
