/*
 * Moves folder entries between the settings store and the window's lists. Loading walks the
 * subgroups of a parent group and skips those without a path, so an item's position need not match
 * its group's position in the store. Saving therefore finds each group by the name attached to the
 * item.
 */
#include "settings/FolderLists.h"

#include "settings/FolderRecords.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <wx/clntdata.h>
#include <wx/config.h>
#include <wx/ctrlsub.h>

wxString ItemGroupName(const wxItemContainer& list, int index)
{
    if (index < 0 || index >= int(list.GetCount()))
        return wxString();
    // The cast holds only for items added with wxStringClientData, as AppendFolderItem does.
    auto* data = static_cast<wxStringClientData*>(list.GetClientObject(index));
    return data ? data->GetData() : wxString();
}

int AppendFolderItem(wxItemContainer& list, const wxString& path, const wxString& group)
{
    // The list owns the client data and deletes it with the item.
    return list.Append(path, new wxStringClientData(group));
}

namespace {

// Appends every subgroup of `parent` that holds a non-empty path, in store order.
void FillFromGroups(const wxString& parent, wxItemContainer& list)
{
    wxConfigBase* config = wxConfigBase::Get();
    list.Clear();
    // Checked first because wxFileConfig's SetPath creates groups it does not find.
    if (!config->HasGroup(parent))
        return;
    config->SetPath(parent);
    wxArrayString names;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        names.push_back(name);
    for (const wxString& group : names) {
        const wxString path = ReadText(parent + "/" + group + "/" + keys::Path, "");
        if (!path.empty())
            AppendFolderItem(list, path, group);
    }
}

}  // namespace

void LoadSourceList(wxItemContainer& sources)
{
    FillFromGroups(keys::WorkingFolders, sources);
}

void LoadBackupList(const FolderRecords& records, int source, wxItemContainer& backups)
{
    // The records supply this path but FillFromGroups looks it up in wxConfigBase::Get(), so both
    // must use the same store.
    const wxString group = records.SourceGroupPath(source);
    if (group.empty())
        return;
    FillFromGroups(group + "/" + keys::BackupFolders, backups);
}

void SaveBackupList(const FolderRecords& records, int source, const wxItemContainer& backups)
{
    const wxString group = records.SourceGroupPath(source);
    if (group.empty())
        return;
    const wxString parent = group + "/" + keys::BackupFolders;
    for (unsigned i = 0; i < backups.GetCount(); ++i)
        WriteText(parent + "/" + ItemGroupName(backups, int(i)) + "/" + keys::Path, backups.GetString(i));
}
