#pragma once

// A read-only mapping of a whole open file followed by at least `padding` readable zero bytes,
// for parsers that read a little past the end of their input. The file's pages come from the
// page cache (nothing is copied onto the heap); the padding is an anonymous mapping laid right
// behind them, so a file of any size gets its padding without a copy.

#include <QString>
#include <cstddef>

class PaddedFileMapping
{
public:
    PaddedFileMapping() = default;
    ~PaddedFileMapping();
    PaddedFileMapping(const PaddedFileMapping &) = delete;
    PaddedFileMapping &operator=(const PaddedFileMapping &) = delete;

    // Maps the first `size` bytes of the open file `descriptor` (which stays owned by the
    // caller). False with errorString() set when the system refuses; an empty file maps to a
    // region of padding only. No page is read until it is touched or read ahead.
    bool map(int descriptor, std::size_t size, std::size_t padding);

    // Reads the whole file's pages in at once, for a parser that is about to read all of it from
    // the start.
    void readAhead();

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // The readable bytes from data(): the file's size plus the padding, at least.
    std::size_t capacity() const { return m_length; }
    QString errorString() const { return m_errorString; }

    // Tells the system that the whole pages between the two offsets will not be read soon, so
    // that they need not stay resident while the rest of a large file is read. They are read
    // from the file again if they are touched.
    void release(std::size_t begin, std::size_t end);

private:
    void unmap();

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_length = 0;
    QString m_errorString;
};
