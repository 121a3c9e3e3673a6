#include "settings/SourceGroups.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <wx/config.h>

std::vector<PathGroup> GroupsWithPath(const wxString& parent)
{
    std::vector<PathGroup> groups;
    wxConfigBase* config = wxConfigBase::Get();
    if (!config->HasGroup(parent))
        return groups;
    config->SetPath(parent);
    wxArrayString names;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        names.push_back(name);
    for (const wxString& group : names) {
        const wxString path = ReadText(parent + "/" + group + "/" + keys::Path, "");
        if (!path.empty())
            groups.push_back({group, path});
    }
    return groups;
}

std::vector<PathGroup> SourceGroups::Load()
{
    std::vector<PathGroup> groups = GroupsWithPath(keys::WorkingFolders);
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
    if (index >= 0 && index < Count())
        m_names.erase(m_names.begin() + index);
}
