// A compact list of relative paths ("/a/b.txt"): one text buffer holding every path with a
// terminating zero, and a 32-bit offset per entry. Kept in byte-wise (strcmp) order by whoever
// fills it, so look-ups are binary searches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PathList {
public:
    // Appends `path`; false (nothing added) when the buffer would pass 4 GiB.
    bool Add(std::string_view path);
    void Clear();

    size_t Size() const { return m_offsets.size(); }
    bool Empty() const { return m_offsets.empty(); }
    std::string_view At(size_t i) const;

    // Exact, case-sensitive look-up; the list must be sorted.
    bool Contains(std::string_view path) const;
    bool IsSorted() const;
    void Sort();

    // For dropping entries in one pass: entry `to` becomes what entry `from` was, and
    // Truncate keeps the first `size` entries.
    void MoveEntry(size_t to, size_t from) { m_offsets[to] = m_offsets[from]; }
    void Truncate(size_t size) { m_offsets.resize(size); }

    // Releases spare capacity once the list is complete.
    void Shrink();

private:
    std::string m_text;
    std::vector<std::uint32_t> m_offsets;
};
