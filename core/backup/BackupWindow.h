#pragma once

// A window of a backup document's text: values copied out of the file, in order, between "[" and
// "]", so that the JSON parser reads a bounded piece of the document at a time. The text of a
// photograph is not copied: it is decoded (or only checked) while the file is read, and stands in
// the window as an empty string, with its verdict kept beside it.

#include <QByteArray>
#include <cstddef>
#include <vector>

#include "formats/Base64Decoder.h"

// A photograph taken out of the window's text.
struct ExcisedPhotograph {
    // Where its empty string's opening quote stands in the window.
    std::size_t windowOffset = 0;
    // Its text in the file: from after the opening quote, up to the closing quote.
    qint64 textOffset = 0;
    qint64 textLength = 0;
    Base64Decoder::Outcome outcome = Base64Decoder::Outcome::valid;
    // Where in the file the first JSON problem of the text is, when it has one.
    qint64 problemOffset = -1;
    // The photograph, when it is kept.
    QByteArray bytes;
};

class BackupWindow
{
public:
    BackupWindow() { clear(); }

    // Empties the window, which then holds the opening "[".
    void clear();
    // Adds bytes that stand at `fileOffset` in the file.
    void append(const char *data, std::size_t size, qint64 fileOffset);
    // Adds an empty string in place of the photograph whose opening quote stands at `fileOffset`.
    void appendPhotograph(qint64 fileOffset, ExcisedPhotograph photograph);
    // Adds the closing "]" and the parser's padding behind it.
    void close(std::size_t padding);

    const char *data() const { return m_bytes.data(); }
    // The JSON text, without the padding.
    std::size_t size() const { return m_size; }
    // The readable bytes from data(), the padding included.
    std::size_t capacity() const { return m_bytes.size(); }
    // Bytes of values in the window, not counting the brackets.
    std::size_t textSize() const { return m_size - 1; }
    // How many values were added since the window was emptied.
    qsizetype values() const { return m_values; }
    void countValue() { ++m_values; }

    // Where the byte at `windowOffset` stands in the file.
    qint64 fileOffset(std::size_t windowOffset) const;
    // The photograph whose empty string opens at `windowOffset`; null for any other string.
    ExcisedPhotograph *photographAt(std::size_t windowOffset);

private:
    struct Segment {
        std::size_t windowOffset;
        qint64 fileOffset;
    };

    void reserve(std::size_t size);

    std::vector<char> m_bytes;
    std::size_t m_size = 0;
    qsizetype m_values = 0;
    std::vector<Segment> m_segments;
    std::vector<ExcisedPhotograph> m_photographs;
};
