/*
 * Makes a group name out of a folder path and finds a free variant of a name under a parent group,
 * without creating anything in the store.
 */
#include "settings/GroupNames.h"

#include <wx/config.h>

wxString GroupNameFromPath(const wxString& path)
{
    wxString name;
    for (wxUniChar c : path) {
        const wxUint32 v = c.GetValue();
        const bool control = v < 0x20 || v == 0x7F || (v >= 0x80 && v < 0xA0);
        name += (c == ':' || c == '/' || control) ? wxUniChar('_') : c;
    }
    if (name.empty() || name == "." || name == "..")
        name.Prepend("_");
    return name;
}

wxString UniqueGroupName(const wxConfigBase& store, const wxString& parentPath, const wxString& wanted)
{
    wxString name = wanted;
    // With Data and Data~2 taken, n reaches 3 and Data~3 is returned.
    for (int n = 2; store.HasGroup(parentPath + "/" + name); ++n)
        name = wanted + wxString::Format("~%d", n);
    return name;
}
