// Looks into the installed settings store from tests: every entry with its full key, so a
// test can show that an operation stored exactly what it should and nothing else.
#pragma once

#include <wx/config.h>

#include <map>
#include <string>
#include <vector>

using SettingsEntries = std::map<wxString, wxString>;
// Names or paths in order, as UTF-8, for comparisons that print well.
using Names = std::vector<std::string>;

inline Names ToNames(const wxArrayString& strings)
{
    Names names;
    for (const wxString& s : strings)
        names.push_back(s.utf8_string());
    return names;
}

inline void CollectSettingsEntries(wxConfigBase& config, const wxString& group, SettingsEntries& out)
{
    config.SetPath(group.empty() ? wxString("/") : group);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie))
        out[group + "/" + name] = config.Read(name, wxString());
    wxArrayString subgroups;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        subgroups.push_back(name);
    for (const wxString& sub : subgroups)
        CollectSettingsEntries(config, group + "/" + sub, out);
}

// Every entry of the store, keyed by its absolute path ("/global/elapsed" and so on).
inline SettingsEntries AllSettings(wxConfigBase& config)
{
    const wxString previous = config.GetPath();
    SettingsEntries out;
    CollectSettingsEntries(config, wxString(), out);
    config.SetPath(previous);
    return out;
}

// The subgroup names of `group` in the store's order.
inline Names SettingsSubgroups(wxConfigBase& config, const wxString& group)
{
    const wxString previous = config.GetPath();
    wxArrayString names;
    if (config.HasGroup(group)) {
        config.SetPath(group);
        wxString name;
        long cookie = 0;
        for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
            names.push_back(name);
    }
    config.SetPath(previous);
    return ToNames(names);
}
