#include "engine/ExclusionMasks.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace engine {

ExclusionMasks::ExclusionMasks(const wxString& text)
{
    wxStringTokenizer pieces(text, ";|,", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) {
        wxString mask = pieces.GetNextToken().Lower();
        // The matcher reads a mask as a C string, so a zero character (a damaged settings
        // file) ends it; cut here too, or the byte screen would judge by the rest.
        const size_t zero = mask.find(wxUniChar(0));
        if (zero != wxString::npos)
            mask.Truncate(zero);
        if (mask.empty())
            continue;
        // Masks are written with "\" between folders; paths here use the native separator.
        mask.Replace("\\", wxString(wxFileName::GetPathSeparator()));
        m_masks.push_back(mask);
    }
}

bool ExclusionMasks::Excludes(const wxString& fullPath) const
{
    if (m_masks.empty())
        return false;
    const wxString lowered = fullPath.Lower();
    for (const wxString& mask : m_masks) {
        if (lowered.Matches(mask))
            return true;
    }
    return false;
}

}  // namespace engine
