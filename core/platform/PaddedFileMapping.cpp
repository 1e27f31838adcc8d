#include "platform/PaddedFileMapping.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundedToPages(std::size_t bytes)
{
    const std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

} // namespace

PaddedFileMapping::~PaddedFileMapping()
{
    unmap();
}

bool PaddedFileMapping::map(int descriptor, std::size_t size, std::size_t padding)
{
    unmap();
    // The whole region is first reserved as zero pages; the file is then mapped over its start.
    // The tail of the file's last page reads as zeros, and so do the pages behind it.
    const std::size_t length = roundedToPages(size + padding);
    void *region = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        m_errorString = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (size > 0
        && ::mmap(region, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, descriptor, 0) == MAP_FAILED) {
        m_errorString = QString::fromLocal8Bit(std::strerror(errno));
        ::munmap(region, length);
        return false;
    }
    m_data = static_cast<char *>(region);
    m_size = size;
    m_length = length;
    return true;
}

void PaddedFileMapping::readAhead()
{
    if (!m_data || m_size == 0)
        return;
    // The pages are mapped in one call rather than faulted in one by one, which costs far more per
    // page. A system without that call reads the file ahead instead.
#ifdef MADV_POPULATE_READ
    if (::madvise(m_data, m_size, MADV_POPULATE_READ) == 0)
        return;
#endif
    ::madvise(m_data, m_size, MADV_WILLNEED);
}

void PaddedFileMapping::release(std::size_t begin, std::size_t end)
{
    const std::size_t page = pageSize();
    const std::size_t first = (begin + page - 1) / page * page;
    const std::size_t last = std::min(end, m_size) / page * page;
    if (!m_data || last <= first)
        return;
    // The pages are clean copies of the file: dropping them costs only a read if touched again.
    ::madvise(m_data + first, last - first, MADV_DONTNEED);
}

void PaddedFileMapping::unmap()
{
    if (m_data)
        ::munmap(m_data, m_length);
    m_data = nullptr;
    m_size = 0;
    m_length = 0;
}
