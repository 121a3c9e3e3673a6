#include "engine/PathList.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool PathList::Add(std::string_view path)
{
    if (m_text.size() + path.size() + 1 > std::numeric_limits<std::uint32_t>::max())
        return false;
    m_offsets.push_back(std::uint32_t(m_text.size()));
    m_text.append(path);
    m_text.push_back('\0');
    return true;
}

void PathList::Clear()
{
    m_text.clear();
    m_offsets.clear();
}

std::string_view PathList::At(size_t i) const
{
    const char* p = m_text.data() + m_offsets[i];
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
    const char* base = m_text.data();
    std::sort(m_offsets.begin(), m_offsets.end(),
              [base](std::uint32_t a, std::uint32_t b) { return std::strcmp(base + a, base + b) < 0; });
}

void PathList::Shrink()
{
    m_text.shrink_to_fit();
    m_offsets.shrink_to_fit();
}
