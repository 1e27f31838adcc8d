#pragma once

// Typeface files taken apart and put together by tests: a face of a typeface or of a collection
// as its tables, and a typeface or a collection written from faces' tables, so that a test can
// make a typeface of each kind, or one with a fault, from an installed one.

#include <QByteArray>
#include <QList>
#include <utility>

namespace SfntFiles {

// A table of an sfnt typeface: its tag and bytes.
using SfntTables = QList<std::pair<QByteArray, QByteArray>>;

inline quint32 readBig32(const QByteArray &bytes, qsizetype at)
{
    return at >= 0 && at + 4 <= bytes.size() ? (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
                                                   (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]))
                                             : 0;
}

inline void appendBig(QByteArray &bytes, quint32 value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// The tables of face `index` of a typeface file, a single typeface or a collection, with the
// face's flavour (TrueType's 0x00010000 or CFF's 'OTTO').
inline std::pair<quint32, SfntTables> sfntFace(const QByteArray &file, int index)
{
    qsizetype start = 0;
    if (file.startsWith("ttcf"))
        start = readBig32(file, 12 + 4 * index);
    const quint32 count = readBig32(file, start + 4) >> 16;
    SfntTables tables;
    for (quint32 k = 0; k < count; ++k) {
        const qsizetype record = start + 12 + 16 * k;
        tables.append({file.mid(record, 4), file.mid(readBig32(file, record + 8), readBig32(file, record + 12))});
    }
    return {readBig32(file, start), tables};
}

// A typeface file of the faces given: a single typeface for one, a collection for more.
inline QByteArray sfntFile(const QList<std::pair<quint32, SfntTables>> &faces)
{
    const bool collection = faces.size() > 1;
    qsizetype directories = collection ? 12 + 4 * faces.size() : 0;
    QList<qsizetype> directoryOffsets;
    for (const auto &face : faces) {
        directoryOffsets.append(directories);
        directories += 12 + 16 * face.second.size();
    }
    QByteArray file;
    if (collection) {
        file += "ttcf";
        appendBig(file, 0x00010000, 4);
        appendBig(file, quint32(faces.size()), 4);
        for (const qsizetype offset : std::as_const(directoryOffsets))
            appendBig(file, quint32(offset), 4);
    }
    QByteArray body;
    for (const auto &[flavour, tables] : faces) {
        appendBig(file, flavour, 4);
        appendBig(file, quint32(tables.size()), 2);
        int power = 1;
        int log = 0;
        while (power * 2 <= tables.size()) {
            power *= 2;
            ++log;
        }
        appendBig(file, quint32(16 * power), 2);
        appendBig(file, quint32(log), 2);
        appendBig(file, quint32(16 * (tables.size() - power)), 2);
        for (const auto &[tag, bytes] : tables) {
            file += tag;
            appendBig(file, 0, 4); // checksums are not checked by the font engines
            appendBig(file, quint32(directories + body.size()), 4);
            appendBig(file, quint32(bytes.size()), 4);
            body += bytes;
            while (body.size() % 4)
                body.append('\0');
        }
    }
    return file + body;
}

} // namespace SfntFiles
