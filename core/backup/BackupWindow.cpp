/*
 * Builds a window's bytes in call order: clear() writes "[", append() and appendPhotograph() add
 * values, and close() adds "]" with zeroed padding. Beside the bytes it keeps segments, each tying
 * a window offset to a file offset, and the excised photographs. Both lists are pushed in rising
 * window order, so fileOffset() and photographAt() can binary-search them.
 */
#include "backup/BackupWindow.h"

#include <algorithm>
#include <cstring>

void BackupWindow::clear()
{
    m_size = 0;
    m_values = 0;
    m_segments.clear();
    m_photographs.clear();
    // The buffer may still be empty here, so room is made before the "[" is written.
    reserve(1);
    m_bytes[0] = '[';
    m_size = 1;
}

void BackupWindow::reserve(std::size_t size)
{
    // Growth at least doubles the buffer, so a run of appends copies a linear number of bytes in
    // all.
    if (size > m_bytes.size())
        m_bytes.resize(std::max(size, m_bytes.size() * 2));
}

void BackupWindow::append(const char *data, std::size_t size, qint64 fileOffset)
{
    if (size == 0)
        return;
    // A run that goes on from the last one in the file needs no segment of its own.
    if (m_segments.empty()
        || m_segments.back().fileOffset + qint64(m_size - m_segments.back().windowOffset) != fileOffset)
        m_segments.push_back({m_size, fileOffset});
    reserve(m_size + size);
    std::memcpy(m_bytes.data() + m_size, data, size);
    m_size += size;
}

void BackupWindow::appendPhotograph(qint64 fileOffset, ExcisedPhotograph photograph)
{
    // The first placeholder quote maps to the photograph's opening quote in the file.
    m_segments.push_back({m_size, fileOffset});
    photograph.windowOffset = m_size;
    m_photographs.push_back(std::move(photograph));
    reserve(m_size + 2);
    m_bytes[m_size] = '"';
    m_bytes[m_size + 1] = '"';
    m_size += 2;
    // The bytes after the placeholder come from after the photograph's closing quote.
    m_segments.push_back({m_size, fileOffset + 2 + m_photographs.back().textLength});
}

void BackupWindow::close(std::size_t padding)
{
    // The padding is zeroed but left out of m_size, so size() stays the JSON text alone.
    reserve(m_size + 1 + padding);
    m_bytes[m_size] = ']';
    m_size += 1;
    std::memset(m_bytes.data() + m_size, 0, padding);
}

qint64 BackupWindow::fileOffset(std::size_t windowOffset) const
{
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), windowOffset,
                                        [](std::size_t offset, const Segment &segment) {
                                            return offset < segment.windowOffset;
                                        });
    // The "[" lies before every segment, so it takes the first segment's file offset, or 0 when
    // there is none.
    if (after == m_segments.begin())
        return m_segments.empty() ? 0 : m_segments.front().fileOffset;
    const Segment &segment = *std::prev(after);
    // For example, segment {1, 500} maps window offset 4 to file offset 503.
    return segment.fileOffset + qint64(windowOffset - segment.windowOffset);
}

ExcisedPhotograph *BackupWindow::photographAt(std::size_t windowOffset)
{
    const auto found = std::lower_bound(m_photographs.begin(), m_photographs.end(), windowOffset,
                                        [](const ExcisedPhotograph &photograph, std::size_t offset) {
                                            return photograph.windowOffset < offset;
                                        });
    if (found == m_photographs.end() || found->windowOffset != windowOffset)
        return nullptr;
    return &*found;
}
