// Exclusion masks: the wildcard list of one task, built from its exclusion text, and the
// test of a path against it.
#pragma once

#include <wx/string.h>

#include <vector>

namespace engine {

class ExclusionMasks {
public:
    ExclusionMasks() = default;  // excludes nothing
    // Splits `text` at ";", "|" and ",", drops empty pieces and lower-cases each piece
    // (spaces kept), in the order of the text. Each "\" in a mask stands for the folder
    // separator.
    explicit ExclusionMasks(const wxString& text);

    const std::vector<wxString>& Masks() const { return m_masks; }
    bool Empty() const { return m_masks.empty(); }

    // True when the whole of `fullPath`, compared in lower case, matches a mask.
    bool Excludes(const wxString& fullPath) const;

private:
    std::vector<wxString> m_masks;
};

}  // namespace engine
