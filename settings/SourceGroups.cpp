/*
 * Reads the groups that have a path into a list whose order is their numbering, and lets that list
 * grow and shrink without touching the store.
 */
#include "settings/SourceGroups.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <wx/config.h>

std::vector<PathGroup> GroupsWithPath(wxConfigBase& store, const wxString& parent)
{
    std::vector<PathGroup> groups;
    if (!store.HasGroup(parent))
        return groups;
    store.SetPath(parent);
    wxArrayString names;
    wxString name;
    long cookie = 0;
    for (bool more = store.GetFirstGroup(name, cookie); more; more = store.GetNextGroup(name, cookie))
        names.push_back(name);
    for (const wxString& group : names) {
        // ReadText expands references, so a path that expands to nothing counts as none and takes
        // no position: of a, b and c with b pathless, c ends up at 1.
        const wxString path = ReadText(store, parent + "/" + group + "/" + keys::Path, "");
        if (!path.empty())
            groups.push_back({group, path});
    }
    return groups;
}

std::vector<PathGroup> SourceGroups::Load(wxConfigBase& store)
{
    std::vector<PathGroup> groups = GroupsWithPath(store, keys::WorkingFolders);
    // Positions handed out before this call may now name other groups.
    m_names.clear();
    for (const PathGroup& group : groups)
        m_names.push_back(group.name);
    return groups;
}

wxString SourceGroups::Name(int index) const
{
    return index >= 0 && index < Count() ? m_names[size_t(index)] : wxString();
}

int SourceGroups::Append(const wxString& name)
{
    m_names.push_back(name);
    return Count() - 1;
}

void SourceGroups::Remove(int index)
{
    // Later names move down by one position.
    if (index >= 0 && index < Count())
        m_names.erase(m_names.begin() + index);
}
