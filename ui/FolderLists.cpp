/*
 * Moves folder paths between the settings records and the window's two lists. Loading attaches a
 * settings group name to each backup item, and saving reads that name back from the item, so an
 * entry finds its group whatever its position. Source items carry no name and match the records by
 * position alone.
 */
#include "ui/FolderLists.h"

#include "engine/BackupPlacement.h"
#include "engine/Engine.h"
#include "base/PathBytes.h"
#include "settings/FolderRecords.h"

#include <wx/clntdata.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>

wxString ItemGroupName(const wxItemContainer& list, int index)
{
    if (index < 0 || index >= int(list.GetCount()))
        return wxString();
    // The cast relies on the list being filled with wxStringClientData, as AppendFolderItem does.
    auto* data = static_cast<wxStringClientData*>(list.GetClientObject(index));
    return data ? data->GetData() : wxString();
}

int AppendFolderItem(wxItemContainer& list, const wxString& path, const wxString& group)
{
    // The list takes ownership of the client data and frees it with the item.
    return list.Append(path, new wxStringClientData(group));
}

// GTK's read-only combo box does not redraw when the text of its selected entry changes:
// the shown text is set as well.
void ShowSourceEntry(wxComboBox& sources, int index)
{
    sources.SetSelection(index);
    // ChangeValue, unlike SetValue, sends no text event.
    sources.wxTextEntry::ChangeValue(index == wxNOT_FOUND ? wxString() : sources.GetString(unsigned(index)));
}

void LoadSourceList(FolderRecords& records, wxItemContainer& sources)
{
    sources.Clear();
    for (const PathGroup& group : records.LoadSources())
        sources.Append(group.path);
}

void LoadBackupList(const FolderRecords& records, int source, wxItemContainer& backups)
{
    // Without a group for the source, the list keeps what it showed.
    if (records.SourceGroupPath(source).empty())
        return;
    backups.Clear();
    for (const PathGroup& backup : records.BackupGroups(source))
        AppendFolderItem(backups, backup.path, backup.name);
}

void SaveBackupList(FolderRecords& records, int source, const wxItemContainer& backups)
{
    // Writes paths only: the group of a removed item has to be deleted separately, as
    // OnBackupDelete does.
    for (unsigned i = 0; i < backups.GetCount(); ++i)
        records.SetBackupGroupPath(source, ItemGroupName(backups, int(i)), backups.GetString(i));
}

bool BackupHoldsMoreThanBackup(const wxString& backupPath, const wxString& sourcePath)
{
    if (backupPath.empty() || sourcePath.empty())
        return false;
    return engine::HoldsMoreThanBackup(PathToBytes(backupPath), PathToBytes(sourcePath), engine::UserHomeFolder());
}
