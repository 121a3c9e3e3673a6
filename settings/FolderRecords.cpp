/*
 * Translates list positions into key paths of the settings store and reads or writes the values
 * there. A source index gives a group name through the listed sources, SourceGroupPath and
 * BackupParentPath build on that name, and MakeTaskKey adds the backup folder's group and the key.
 * An index that leads nowhere comes back as an empty path or false, which the accessors turn into
 * a default or a skipped write. Since positions are resolved again at each call, a TaskRef means
 * whatever stands at that position now.
 */
#include "settings/FolderRecords.h"

#include "settings/GroupNames.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"

#include <wx/config.h>

#include <algorithm>

namespace {

// Restores the store's current group when it goes out of scope.
class KeepConfigPath {
public:
    // Keeps its own copy of the path, because the store's current group changes while this object
    // lives.
    explicit KeepConfigPath(wxConfigBase& store) : m_store(store), m_path(store.GetPath()) {}
    ~KeepConfigPath() { m_store.SetPath(m_path); }

private:
    wxConfigBase& m_store;
    wxString m_path;
};

}  // namespace

// Walks the subgroups in store order, counting from 0: with A, B and C, position 1 passes A and
// returns B. A position past the end, or a negative one, matches nothing and gives the empty name.
// The caller's current group is restored on the early return too.
wxString NthBackupGroup(wxConfigBase& store, int backup, const wxString& parentPath)
{
    KeepConfigPath keep(store);
    store.SetPath(parentPath);
    wxString name;
    long cookie = 0;
    int count = 0;
    for (bool more = store.GetFirstGroup(name, cookie); more; more = store.GetNextGroup(name, cookie)) {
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

wxString FolderRecords::BackupParentPath(int source) const
{
    const wxString group = SourceGroupPath(source);
    return group.empty() ? wxString() : group + "/" + keys::BackupFolders;
}

// Only picks a free name and creates nothing: until something is written under that name, a second
// call with the same wish gives the same answer.
wxString FolderRecords::NewSourceGroup(const wxString& wanted) const
{
    return UniqueGroupName(m_store, keys::WorkingFolders, wanted);
}

wxString FolderRecords::NewBackupGroup(int source, const wxString& wanted) const
{
    return UniqueGroupName(m_store, BackupParentPath(source), wanted);
}

void FolderRecords::DeleteSource(int source)
{
    // The path must be built before Remove: afterwards the index no longer stands for this source,
    // and the group of another one could be deleted.
    const wxString group = SourceGroupPath(source);
    if (!group.empty())
        m_store.DeleteGroup(group);
    m_sources.Remove(source);
}

void FolderRecords::DeleteBackupGroup(int source, const wxString& group)
{
    const wxString parent = BackupParentPath(source);
    // An empty group name would leave just the parent's path, which stands for all backup folders
    // of the source.
    if (!parent.empty() && !group.empty())
        m_store.DeleteGroup(parent + "/" + group);
}

std::vector<PathGroup> FolderRecords::BackupGroups(int source) const
{
    const wxString parent = BackupParentPath(source);
    return parent.empty() ? std::vector<PathGroup>() : GroupsWithPath(m_store, parent);
}

// Addressed by group name instead of position, so the order of the backup folders plays no part
// here.
void FolderRecords::SetBackupGroupPath(int source, const wxString& group, const wxString& path)
{
    const wxString parent = BackupParentPath(source);
    if (!parent.empty() && !group.empty())
        WriteText(m_store, parent + "/" + group + "/" + keys::Path, path);
}

int FolderRecords::CountBackupFolders(int source) const
{
    const wxString parent = BackupParentPath(source);
    // HasGroup comes first because wxFileConfig creates a missing group when its path is set, and
    // counting must not add groups to the settings.
    if (parent.empty() || !m_store.HasGroup(parent))
        return 0;
    m_store.SetPath(parent);
    return int(m_store.GetNumberOfGroups(false));
}

bool FolderRecords::IsTaskHeld(int source, int backup) const
{
    wxString key;
    // Builds the key of the path entry only to reuse the position checks, then cuts its last part
    // off: ".../backupfolders/B/x" becomes ".../backupfolders/B", the group to look up.
    return MakeTaskKey(source, backup, keys::Path, key) && IsGroupHeld(m_store, key.BeforeLast('/'));
}

// The count is 0 for a source that cannot be addressed, so this one range check covers both
// indexes; with two backup folders, only 0 and 1 pass. On false, `key` is left as it was. An empty
// `name` gives the group's path with a "/" at its end, which Task and SetTask use as a prefix.
bool FolderRecords::MakeTaskKey(int source, int backup, const wxString& name, wxString& key) const
{
    if (backup < 0 || backup >= CountBackupFolders(source))
        return false;
    const wxString parent = BackupParentPath(source);
    key = parent + "/" + NthBackupGroup(m_store, backup, parent) + "/" + name;
    return true;
}

bool FolderRecords::TaskKey(TaskRef task, const char* name, wxString& key) const
{
    return MakeTaskKey(task.source, task.backup, name, key);
}

int FolderRecords::SelectedSource() const
{
    return int(ReadNumber(m_store, keys::IndexWorkingFolder, defaults::IndexWorkingFolder));
}

void FolderRecords::SetSelectedSource(int source)
{
    WriteNumber(m_store, keys::IndexWorkingFolder, source);
}

long FolderRecords::ElapsedMinutes() const
{
    return ReadNumber(m_store, keys::Elapsed, defaults::Elapsed);
}

void FolderRecords::SetElapsedMinutes(long minutes)
{
    WriteNumber(m_store, keys::Elapsed, minutes);
}

// The selection is stored in the source's own group, so each source remembers its own backup
// folder.
int FolderRecords::SelectedBackup(int source) const
{
    const wxString group = SourceGroupPath(source);
    if (group.empty())
        return int(defaults::IndexBackupFolder);
    return int(ReadNumber(m_store, group + "/" + keys::IndexBackupFolder, defaults::IndexBackupFolder));
}

void FolderRecords::SetSelectedBackup(int source, int backup)
{
    const wxString group = SourceGroupPath(source);
    if (!group.empty())
        WriteNumber(m_store, group + "/" + keys::IndexBackupFolder, backup);
}

TaskRef FolderRecords::SelectedTask() const
{
    // The source is read first because the selected backup depends on it. Neither position is
    // checked against the lists here; a stale one is turned away later, when its key is built.
    const int source = SelectedSource();
    return {source, SelectedBackup(source)};
}

bool FolderRecords::SourceDisabled(int source) const
{
    const wxString group = SourceGroupPath(source);
    return group.empty() ? defaults::SourceDisabled : ReadFlag(m_store, group + "/" + keys::Disabled, defaults::SourceDisabled);
}

void FolderRecords::SetSourceDisabled(int source, bool disabled)
{
    const wxString group = SourceGroupPath(source);
    if (!group.empty())
        WriteFlag(m_store, group + "/" + keys::Disabled, disabled);
}

wxString FolderRecords::SourcePath(int source) const
{
    const wxString group = SourceGroupPath(source);
    return group.empty() ? wxString() : ReadText(m_store, group + "/" + keys::Path, wxString());
}

void FolderRecords::SetSourcePath(int source, const wxString& path)
{
    wxString trimmed = path;
    // Trims the right end only, as a folder name may begin with a space. A path of nothing but
    // white space becomes empty and leaves the stored one in place.
    trimmed.Trim(true);
    const wxString group = SourceGroupPath(source);
    if (!group.empty() && !trimmed.empty())
        WriteText(m_store, group + "/" + keys::Path, trimmed);
}

TaskOptions FolderRecords::Task(TaskRef task) const
{
    TaskOptions options;
    wxString group;  // ".../backupfolders/B/"
    // The group is resolved once for all options, since each lookup walks the store's groups. A
    // task that cannot be addressed gets the defaults.
    if (!TaskKey(task, "", group))
        return options;
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        const wxString key = group + row.key;
        switch (row.kind) {
        // The member still holds its default here and is passed as the fallback, so an absent key
        // leaves it unchanged.
        case TaskOptionRow::Flag: options.*row.flag = ReadFlag(m_store, key, options.*row.flag); break;
        case TaskOptionRow::Number: options.*row.number = ReadNumber(m_store, key, options.*row.number); break;
        case TaskOptionRow::Text: options.*row.text = ReadText(m_store, key, options.*row.text); break;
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
        // An entry already in the store counts as set even when the new value is the default:
        // otherwise, switching an option back off would skip the write and leave the old value in
        // the file.
        if (row.onlyWhenSet && (m_store.HasEntry(group + row.key) || !SameValue(row, options, defaults)))
            laterOptionsSet = true;
    }
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        const wxString key = group + row.key;
        if (row.onlyWhenSet && !laterOptionsSet)
            continue;
        switch (row.kind) {
        case TaskOptionRow::Flag: WriteFlag(m_store, key, options.*row.flag); break;
        // Raises a number below the row's least value: with a least of 1, a 0 is stored as 1.
        case TaskOptionRow::Number: WriteNumber(m_store, key, std::max(options.*row.number, row.least)); break;
        case TaskOptionRow::Text: WriteText(m_store, key, options.*row.text); break;
        }
    }
}

void FolderRecords::SetTaskFlag(TaskRef task, bool TaskOptions::*member, bool value)
{
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        wxString key;
        // The table supplies the key that belongs to the member; the task is looked up only for a
        // matching row, and a member without a row writes nothing.
        if (row.flag == member && TaskKey(task, row.key, key))
            WriteFlag(m_store, key, value);
    }
}

wxString FolderRecords::BackupPath(TaskRef task) const
{
    wxString key;
    return TaskKey(task, keys::Path, key) ? ReadText(m_store, key, wxString()) : wxString();
}

void FolderRecords::SetBackupPath(TaskRef task, const wxString& path)
{
    wxString key;
    // Unlike SetSourcePath, this does not trim the path.
    if (!path.empty() && TaskKey(task, keys::Path, key))
        WriteText(m_store, key, path);
}

wxString FolderRecords::StatusText(TaskRef task) const
{
    wxString key;
    // The greeting stands in both for a task that cannot be addressed and for one with no stored
    // text.
    return TaskKey(task, keys::StatusTextKey, key) ? ReadText(m_store, key, Greeting()) : Greeting();
}

void FolderRecords::SetStatusText(TaskRef task, const wxString& text)
{
    wxString key;
    if (TaskKey(task, keys::StatusTextKey, key))
        WriteText(m_store, key, text.empty() ? Greeting() : text);
}
