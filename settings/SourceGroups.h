// The listed source folders by position: the names of the groups below /workingfolders
// that hold a path. Loaded in store order; a source added while the program runs is
// appended at the end and takes its sorted place at the next load.
#pragma once

#include <wx/string.h>

#include <vector>

class wxConfigBase;

// A settings group that holds a folder path.
struct PathGroup {
    wxString name;
    wxString path;
};

// Every subgroup of `parent` in `store` with a non-empty path, in store order. Groups without a
// path are left out (and left alone in the store).
std::vector<PathGroup> GroupsWithPath(wxConfigBase& store, const wxString& parent);

class SourceGroups {
public:
    // Replaces the list with the source groups of `store`; returns them with their paths.
    std::vector<PathGroup> Load(wxConfigBase& store);
    int Count() const { return int(m_names.size()); }
    // The group name at `index`, or empty when the index is out of range.
    wxString Name(int index) const;
    // Appends `name`; returns its position.
    int Append(const wxString& name);
    void Remove(int index);

private:
    std::vector<wxString> m_names;
};
