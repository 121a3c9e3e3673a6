// Zero-terminated texts kept back to back in 1 MiB chunks, each found by a 32-bit offset.
// Chunks are never copied to grow, so the peak memory is what the texts hold. A text never
// straddles two chunks: where one does not fit, the rest of the chunk is left unused and
// starts with a zero byte, so a reader walking the texts in order knows to go on in the next
// chunk (a stored text is never empty).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class TextChunks {
public:
    static constexpr unsigned ChunkBits = 20;
    static constexpr std::uint32_t ChunkSize = std::uint32_t(1) << ChunkBits;
    static constexpr std::uint32_t NoOffset = ~std::uint32_t(0);

    // Stores `text` (not empty) and returns its offset; NoOffset when it is longer than a chunk
    // or the texts would pass 4 GiB.
    std::uint32_t Append(std::string_view text);
    void Clear();

    const char* At(std::uint32_t offset) const
    {
        return m_chunks[offset >> ChunkBits].get() + (offset & (ChunkSize - 1));
    }
    std::string_view View(std::uint32_t offset) const;
    // The offset of the text after the one at `offset` of length `length`, if there is one.
    std::uint32_t Next(std::uint32_t offset, std::size_t length) const;

    // Rewriting in place, front to back, for dropping texts: the writer's position starts at
    // the front and may only trail the reader's. MoveDown puts the text at `from` at the
    // writer's position and returns its new offset; Cut drops everything behind the writer.
    void StartRewrite() { m_writeEnd = 0; }
    std::uint32_t MoveDown(std::uint32_t from, std::size_t length);
    void Cut();

private:
    // Where `length` bytes go when the last text ends at `end` (a chunk-wise offset).
    static std::uint64_t PlaceAfter(std::uint64_t end, std::size_t length);

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::uint64_t m_end = 0;       // offset just past the last text
    std::uint64_t m_writeEnd = 0;  // the same for the texts rewritten so far
};

}  // namespace engine
