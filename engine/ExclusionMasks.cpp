#include "engine/ExclusionMasks.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

wxArrayString activeExclusionList;

void RebuildExclusionList(const wxString& text)
{
    activeExclusionList.clear();
    wxStringTokenizer pieces(text, ";|,", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) {
        wxString mask = pieces.GetNextToken().Lower();
        // Masks are written with "\" between folders; paths here use the native separator.
        mask.Replace("\\", wxString(wxFileName::GetPathSeparator()));
        activeExclusionList.push_back(mask);
    }
}

bool IsExcluded(const wxString& fullPath)
{
    if (activeExclusionList.empty())
        return false;
    const wxString lowered = fullPath.Lower();
    for (const wxString& mask : activeExclusionList) {
        if (lowered.Matches(mask))
            return true;
    }
    return false;
}
