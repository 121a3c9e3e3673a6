#include "engine/PathList.h"

#include <algorithm>
#include <cstring>
#include <limits>

const char* PathList::Text(std::uint32_t offset) const
{
    return m_chunks[offset >> ChunkBits].get() + (offset & (ChunkSize - 1));
}

bool PathList::Add(std::string_view path)
{
    const size_t needed = path.size() + 1;
    if (needed > ChunkSize)
        return false;
    if (m_chunks.empty() || m_used + needed > ChunkSize) {
        if (m_chunks.size() >= (std::uint64_t(std::numeric_limits<std::uint32_t>::max()) + 1) >> ChunkBits)
            return false;
        m_chunks.emplace_back(new char[ChunkSize]);
        m_used = 0;
    }
    const std::uint32_t offset = std::uint32_t((m_chunks.size() - 1) << ChunkBits) + m_used;
    char* out = m_chunks.back().get() + m_used;
    std::memcpy(out, path.data(), path.size());
    out[path.size()] = '\0';
    m_used += std::uint32_t(needed);
    m_offsets.push_back(offset);
    return true;
}

void PathList::Clear()
{
    m_chunks.clear();
    m_used = 0;
    m_offsets.clear();
}

std::string_view PathList::At(size_t i) const
{
    const char* p = Text(m_offsets[i]);
    return std::string_view(p, std::strlen(p));
}

bool PathList::Contains(std::string_view path) const
{
    // std::string_view compares bytes as unsigned char: the strcmp order.
    size_t low = 0, high = m_offsets.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        const int c = At(mid).compare(path);
        if (c == 0)
            return true;
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return false;
}

bool PathList::IsSorted() const
{
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        if (At(i - 1).compare(At(i)) > 0)
            return false;
    }
    return true;
}

void PathList::Sort()
{
    std::sort(m_offsets.begin(), m_offsets.end(),
              [this](std::uint32_t a, std::uint32_t b) { return std::strcmp(Text(a), Text(b)) < 0; });
}
