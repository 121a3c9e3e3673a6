#include "settings/FolderRecords.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"

#include <wx/config.h>

#include <algorithm>

namespace {

// Restores the store's current group when it goes out of scope.
class KeepConfigPath {
public:
    KeepConfigPath() : m_path(wxConfigBase::Get()->GetPath()) {}
    ~KeepConfigPath() { wxConfigBase::Get()->SetPath(m_path); }

private:
    wxString m_path;
};

wxString BackupParentPath(const wxString& sourceGroupPath)
{
    return sourceGroupPath + "/" + keys::BackupFolders;
}

}  // namespace

wxString NthBackupGroup(int backup, const wxString& parentPath)
{
    wxConfigBase* config = wxConfigBase::Get();
    KeepConfigPath keep;
    config->SetPath(parentPath);
    wxString name;
    long cookie = 0;
    int count = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie)) {
        if (name.empty())
            continue;
        if (count == backup)
            return name;
        ++count;
    }
    return wxString();
}

wxString FolderRecords::SourceGroupPath(int source) const
{
    const wxString name = m_sources.Name(source);
    if (name.empty())
        return wxString();
    return wxString(keys::WorkingFolders) + "/" + name;
}

int FolderRecords::CountBackupFolders(int source) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return 0;
    wxConfigBase* config = wxConfigBase::Get();
    const wxString parent = BackupParentPath(group);
    if (!config->HasGroup(parent))
        return 0;
    config->SetPath(parent);
    return int(config->GetNumberOfGroups(false));
}

bool FolderRecords::IsTaskHeld(int source, int backup) const
{
    wxString key;
    return MakeTaskKey(source, backup, keys::Path, key) && IsGroupHeld(key.BeforeLast('/'));
}

bool FolderRecords::MakeTaskKey(int source, int backup, const wxString& name, wxString& key) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return false;
    if (backup < 0 || backup >= CountBackupFolders(source))
        return false;
    const wxString parent = BackupParentPath(group);
    key = parent + "/" + NthBackupGroup(backup, parent) + "/" + name;
    return true;
}

bool FolderRecords::TaskKey(TaskRef task, const char* name, wxString& key) const
{
    return MakeTaskKey(task.source, task.backup, name, key);
}

int FolderRecords::SelectedSource() const
{
    return int(ReadNumber(keys::IndexWorkingFolder, defaults::IndexWorkingFolder));
}

void FolderRecords::SetSelectedSource(int source)
{
    WriteNumber(keys::IndexWorkingFolder, source);
}

int FolderRecords::SelectedBackup(int source) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return int(defaults::IndexBackupFolder);
    return int(ReadNumber(group + "/" + keys::IndexBackupFolder, defaults::IndexBackupFolder));
}

void FolderRecords::SetSelectedBackup(int source, int backup)
{
    const wxString group = SourceGroupPath(source);
    if (!group.empty())
        WriteNumber(group + "/" + keys::IndexBackupFolder, backup);
}

TaskRef FolderRecords::SelectedTask() const
{
    const int source = SelectedSource();
    return {source, SelectedBackup(source)};
}

bool FolderRecords::SourceDisabled(int source) const
{
    const wxString group = SourceGroupPath(source);
    return group.empty() ? defaults::SourceDisabled : ReadFlag(group + "/" + keys::Disabled, defaults::SourceDisabled);
}

void FolderRecords::SetSourceDisabled(int source, bool disabled)
{
    const wxString group = SourceGroupPath(source);
    if (!group.empty())
        WriteFlag(group + "/" + keys::Disabled, disabled);
}

wxString FolderRecords::SourcePath(int source) const
{
    const wxString group = SourceGroupPath(source);
    return group.empty() ? wxString() : ReadText(group + "/" + keys::Path, wxString());
}

void FolderRecords::SetSourcePath(int source, const wxString& path)
{
    wxString trimmed = path;
    trimmed.Trim(true);
    const wxString group = SourceGroupPath(source);
    if (!group.empty() && !trimmed.empty())
        WriteText(group + "/" + keys::Path, trimmed);
}

TaskOptions FolderRecords::Task(TaskRef task) const
{
    TaskOptions options;
    wxString group;  // ".../backupfolders/B/"
    if (!TaskKey(task, "", group))
        return options;
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        const wxString key = group + row.key;
        switch (row.kind) {
        case TaskOptionRow::Flag: options.*row.flag = ReadFlag(key, options.*row.flag); break;
        case TaskOptionRow::Number: options.*row.number = ReadNumber(key, options.*row.number); break;
        case TaskOptionRow::Text: options.*row.text = ReadText(key, options.*row.text); break;
        }
    }
    return options;
}

void FolderRecords::SetTask(TaskRef task, const TaskOptions& options)
{
    wxString group;
    if (!TaskKey(task, "", group))
        return;
    // The options added later go together: once one of them is set, all are written, so that
    // the file shows the days beside a switch that was turned on.
    const TaskOptions defaults;
    bool laterOptionsSet = false;
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        if (row.onlyWhenSet && (wxConfigBase::Get()->HasEntry(group + row.key) || !SameValue(row, options, defaults)))
            laterOptionsSet = true;
    }
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        const wxString key = group + row.key;
        if (row.onlyWhenSet && !laterOptionsSet)
            continue;
        switch (row.kind) {
        case TaskOptionRow::Flag: WriteFlag(key, options.*row.flag); break;
        case TaskOptionRow::Number: WriteNumber(key, std::max(options.*row.number, row.least)); break;
        case TaskOptionRow::Text: WriteText(key, options.*row.text); break;
        }
    }
}

void FolderRecords::SetTaskFlag(TaskRef task, bool TaskOptions::*member, bool value)
{
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        wxString key;
        if (row.flag == member && TaskKey(task, row.key, key))
            WriteFlag(key, value);
    }
}

wxString FolderRecords::BackupPath(TaskRef task) const
{
    wxString key;
    return TaskKey(task, keys::Path, key) ? ReadText(key, wxString()) : wxString();
}

void FolderRecords::SetBackupPath(TaskRef task, const wxString& path)
{
    wxString key;
    if (!path.empty() && TaskKey(task, keys::Path, key))
        WriteText(key, path);
}

wxString FolderRecords::StatusText(TaskRef task) const
{
    wxString key;
    return TaskKey(task, keys::StatusTextKey, key) ? ReadText(key, Greeting()) : Greeting();
}

void FolderRecords::SetStatusText(TaskRef task, const wxString& text)
{
    wxString key;
    if (TaskKey(task, keys::StatusTextKey, key))
        WriteText(key, text.empty() ? Greeting() : text);
}
