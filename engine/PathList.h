// A compact list of relative paths ("/a/b.txt"): the paths with a terminating zero each in
// 1 MiB text chunks, and a 32-bit offset per entry. Neither part is ever copied to grow, so
// the peak memory is what the list holds. Kept in byte-wise (strcmp) order by whoever fills
// it, so look-ups are binary searches.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PathList {
public:
    // Appends `path`; false (nothing added) when the list would pass 4 GiB of text or the
    // path is longer than a chunk.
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

private:
    static constexpr unsigned ChunkBits = 20;
    static constexpr std::uint32_t ChunkSize = std::uint32_t(1) << ChunkBits;

    const char* Text(std::uint32_t offset) const;

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::uint32_t m_used = 0;  // bytes used in the last chunk
    std::deque<std::uint32_t> m_offsets;
};
