/*
 * Walks the sources and the backups below each and rewrites their relative paths in the store,
 * gathering the group names of a level before anything below them is written and addressing values
 * by full key, so that the store's current path counts only during the gathering.
 */
#include "settings/RelativePaths.h"

#include "settings/SettingsKeys.h"

#include <wx/config.h>

namespace {

wxArrayString Subgroups(wxConfigBase& config, const wxString& parent)
{
    wxArrayString names;
    // SetPath would create a missing group, so an absent parent is turned away first.
    if (!config.HasGroup(parent))
        return names;
    config.SetPath(parent);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie))
        names.push_back(name);
    config.SetPath("/");
    return names;
}

void ResolvePathKey(wxConfigBase& config, const wxString& group, const wxString& folder)
{
    const wxString key = group + "/" + keys::Path;
    wxString raw;
    const bool expanding = config.IsExpandingEnvVars();
    // Read unexpanded, or the "$" test below could miss a reference and its expansion would be
    // written over it.
    config.SetExpandEnvVars(false);
    const bool found = config.Read(key, &raw);
    config.SetExpandEnvVars(expanding);
    if (!found || raw.empty() || raw.StartsWith("/") || raw.Contains("$"))
        return;
    wxString relative = raw;
    // With folder "/h/u", "././docs" loses both prefixes and becomes "/h/u/docs", while "."
    // becomes "/h/u" itself.
    while (relative.StartsWith("./"))
        relative.Remove(0, 2);
    config.Write(key, relative == "." ? folder : folder + "/" + relative);
}

}  // namespace

void ResolveRelativeFolderPaths(wxConfigBase& config, const wxString& folder)
{
    const wxString root = keys::WorkingFolders;
    for (const wxString& source : Subgroups(config, root)) {
        const wxString sourceGroup = root + "/" + source;
        ResolvePathKey(config, sourceGroup, folder);
        const wxString backups = sourceGroup + "/" + keys::BackupFolders;
        for (const wxString& backup : Subgroups(config, backups))
            ResolvePathKey(config, backups + "/" + backup, folder);
    }
}
