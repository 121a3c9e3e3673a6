/*
 * Places texts in one run of fixed-size chunks, where the high bits of an offset pick the chunk
 * and the low 20 bits the byte in it. Append and MoveDown share PlaceAfter, so both leave the
 * layout that Next walks. A rewrite runs StartRewrite, then MoveDown for the kept texts in
 * ascending order, then Cut.
 */
#include "engine/TextChunks.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::uint64_t Limit = std::uint64_t(1) << 32;

}  // namespace

std::uint64_t TextChunks::PlaceAfter(std::uint64_t end, std::size_t length)
{
    const std::uint64_t used = end & (ChunkSize - 1);
    if (end > 0 && used == 0)
        return end;  // the last chunk is exactly full: the next one starts here
    // The 1 is for the closing zero. With end 1048570 and length 10 the sum 1048581 exceeds
    // 1048576, so the text goes to 1048576.
    if (used + length + 1 > ChunkSize)
        return (end | (ChunkSize - 1)) + 1;
    return end;
}

std::uint32_t TextChunks::Append(std::string_view text)
{
    const std::size_t needed = text.size() + 1;
    if (text.empty() || needed > ChunkSize)
        return NoOffset;
    const std::uint64_t at = PlaceAfter(m_end, text.size());
    // A stored text takes at least two bytes, so the highest offset given out is 4294967294, which
    // cannot be mistaken for NoOffset.
    if (at + needed > Limit)
        return NoOffset;
    if (at >> ChunkBits >= m_chunks.size()) {
        if (m_end < at && (m_end & (ChunkSize - 1)) != 0)
            m_chunks.back()[m_end & (ChunkSize - 1)] = '\0';  // "go on in the next chunk"
        m_chunks.emplace_back(new char[ChunkSize]);
    }
    char* out = m_chunks[at >> ChunkBits].get() + (at & (ChunkSize - 1));
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    m_end = at + needed;
    return std::uint32_t(at);
}

void TextChunks::Clear()
{
    m_chunks.clear();
    m_end = 0;
    m_writeEnd = 0;
}

std::string_view TextChunks::View(std::uint32_t offset) const
{
    const char* p = At(offset);
    return std::string_view(p, std::strlen(p));
}

std::uint32_t TextChunks::Next(std::uint32_t offset, std::size_t length) const
{
    std::uint64_t next = std::uint64_t(offset) + length + 1;
    if (next >= m_end)
        return NoOffset;
    if ((next & (ChunkSize - 1)) != 0 && *At(std::uint32_t(next)) == '\0')
        next = (next | (ChunkSize - 1)) + 1;
    return std::uint32_t(next);
}

std::uint32_t TextChunks::MoveDown(std::uint32_t from, std::size_t length)
{
    const std::uint64_t at = PlaceAfter(m_writeEnd, length);
    if ((at >> ChunkBits) != (m_writeEnd >> ChunkBits) && (m_writeEnd & (ChunkSize - 1)) != 0)
        m_chunks[m_writeEnd >> ChunkBits][m_writeEnd & (ChunkSize - 1)] = '\0';
    char* out = m_chunks[at >> ChunkBits].get() + (at & (ChunkSize - 1));
    // Old and new place overlap when a text moves by less than its size, hence memmove. The
    // closing zero moves along.
    if (at != from)
        std::memmove(out, At(from), length + 1);
    m_writeEnd = at + length + 1;
    return std::uint32_t(at);
}

void TextChunks::Cut()
{
    m_end = m_writeEnd;
    // Rounds up: an end of 1048576 keeps one chunk, 1048577 keeps two and 0 none.
    const std::size_t keep = std::size_t((m_end + ChunkSize - 1) >> ChunkBits);
    m_chunks.resize(keep);
}

}  // namespace engine
