// ExclusionMasks::Excludes for the many paths of one phase of a task, with the same answers: most paths
// are ruled out by byte comparisons (a mask can only match a path that holds every literal
// piece of it), and only the rest go through the framework's match.
#pragma once

#include "engine/ExclusionMasks.h"

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ExclusionTest {
public:
    explicit ExclusionTest(const ExclusionMasks& masks);

    // ExclusionMasks::Excludes for the path given as bytes (UTF-8).
    bool Excludes(std::string_view path);

private:
    struct Mask {
        wxString text;
        std::vector<std::string> pieces;  // the runs between "*" and "?"
        bool screened;                    // pieces usable (an ASCII mask)
    };

    bool MayMatch(const Mask& mask) const;

    const ExclusionMasks& m_source;
    std::vector<Mask> m_masks;
    std::string m_lower;  // the path being tested, ASCII letters lowered
};

}  // namespace engine
