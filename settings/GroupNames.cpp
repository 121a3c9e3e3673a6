#include "settings/GroupNames.h"

#include <wx/config.h>
#include <wx/filename.h>

wxString GroupNameFromPath(const wxString& path)
{
    wxString name = path;
    name.Replace(":", "_");
    name.Replace(wxString(wxFileName::GetPathSeparator()), "_");
    return name;
}

wxString UniqueGroupName(const wxString& parentPath, const wxString& wanted)
{
    wxConfigBase* config = wxConfigBase::Get();
    wxString name = wanted;
    for (int n = 2; config->HasGroup(parentPath + "/" + name); ++n)
        name = wanted + wxString::Format("~%d", n);
    return name;
}
