#include "engine/ExclusionMasks.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

ExclusionMasks::ExclusionMasks(const wxString& text)
{
    wxStringTokenizer pieces(text, ";|,", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) {
        wxString mask = pieces.GetNextToken().Lower();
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
