/*
 * Splits each mask into its literal pieces once, then tests path after path against them, with the
 * framework's matcher deciding wherever the pieces alone can't rule a mask out. The lowered path
 * sits in a member that MayMatch reads, so Excludes must fill it first, and one object can't serve
 * two threads at once.
 */
#include "engine/ExclusionTest.h"

#include "engine/PathText.h"

#include <algorithm>

namespace engine {

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

// Keeps a reference to `masks`, which must outlive this object.
ExclusionTest::ExclusionTest(const ExclusionMasks& masks) : m_source(masks)
{
    for (const wxString& text : masks.Masks()) {
        Mask mask{text, {}, false};
        const std::string bytes = PathToBytes(text);
        mask.screened = IsAscii(bytes);
        std::string piece;
        for (const char c : bytes) {
            if (c == '*' || c == '?') {
                if (!piece.empty())
                    mask.pieces.push_back(piece);
                piece.clear();
            } else {
                piece.push_back(c);
            }
        }
        if (!piece.empty())
            mask.pieces.push_back(piece);
        m_masks.push_back(std::move(mask));
    }
}

bool ExclusionTest::MayMatch(const Mask& mask) const
{
    if (!mask.screened)
        return true;
    // For "*.tmp" the piece is ".tmp": "/a/b.txt" lacks it and is ruled out. A mask of wildcards
    // alone has no pieces and passes.
    return std::all_of(mask.pieces.begin(), mask.pieces.end(),
                       [this](const std::string& piece) { return m_lower.find(piece) != std::string::npos; });
}

bool ExclusionTest::Excludes(std::string_view path)
{
    if (m_masks.empty())
        return false;
    // LowerAscii leaves other letters as they are, so such a path needs the framework's
    // lower-casing.
    if (!IsAscii(path))
        return m_source.Excludes(PathFromBytes(path));
    m_lower.resize(path.size());
    std::transform(path.begin(), path.end(), m_lower.begin(), LowerAscii);
    wxString lowered;
    for (const Mask& mask : m_masks) {
        if (!MayMatch(mask))
            continue;
        if (lowered.empty())
            lowered = PathFromBytes(path).Lower();
        if (lowered.Matches(mask.text))
            return true;
    }
    return false;
}

}  // namespace engine
