#include "ui/FolderLists.h"

#include "engine/BackupPlacement.h"
#include "engine/Engine.h"
#include "base/PathBytes.h"
#include "settings/FolderRecords.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

#include <wx/clntdata.h>
#include <wx/ctrlsub.h>

wxString ItemGroupName(const wxItemContainer& list, int index)
{
    if (index < 0 || index >= int(list.GetCount()))
        return wxString();
    auto* data = static_cast<wxStringClientData*>(list.GetClientObject(index));
    return data ? data->GetData() : wxString();
}

int AppendFolderItem(wxItemContainer& list, const wxString& path, const wxString& group)
{
    return list.Append(path, new wxStringClientData(group));
}

void LoadSourceList(FolderRecords& records, wxItemContainer& sources)
{
    sources.Clear();
    for (const PathGroup& group : records.Sources().Load())
        sources.Append(group.path);
}

void LoadBackupList(const FolderRecords& records, int source, wxItemContainer& backups)
{
    const wxString group = records.SourceGroupPath(source);
    if (group.empty())
        return;
    backups.Clear();
    for (const PathGroup& backup : GroupsWithPath(group + "/" + keys::BackupFolders))
        AppendFolderItem(backups, backup.path, backup.name);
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

bool BackupHoldsMoreThanBackup(const wxString& backupPath, const wxString& sourcePath)
{
    if (backupPath.empty() || sourcePath.empty())
        return false;
    return engine::HoldsMoreThanBackup(PathToBytes(backupPath), PathToBytes(sourcePath), engine::UserHomeFolder());
}
