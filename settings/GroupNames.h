// Names of the settings groups of source and backup folder entries.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The path with every ":" and every "/" replaced by "_": /home/ann/Data gives _home_ann_Data.
// Control characters (a newline in a folder name, ...) become "_" too, since a group header
// cannot hold them, and a name that would be empty, "." or ".." gets a "_" in front.
wxString GroupNameFromPath(const wxString& path);

// `wanted` when no subgroup of `parentPath` in `store` has that name (the store compares names without
// letter case), else `wanted` + "~2", "~3", ... whichever is free first. Two folders never
// share a group, so neither can overwrite the other's settings.
wxString UniqueGroupName(const wxConfigBase& store, const wxString& parentPath, const wxString& wanted);
