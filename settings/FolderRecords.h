// The settings of the listed folders in the store it is given, addressed by position: a
// source by its index in the source list, a task by TaskRef. Reads give the stored value or the default when the key is
// absent or cannot be built (an index out of range); writes to a task that cannot be addressed
// do nothing. Values are not cached: each call goes to the store. Only the positions of the
// listed source folders are kept (SourceGroups), so the records never ask a window anything:
// showing a value is the caller's business (FolderView).
#pragma once

#include "settings/SourceGroups.h"
#include "settings/TaskOptions.h"

#include <wx/string.h>

#include <vector>

class wxConfigBase;

class FolderRecords {
public:
    // Reads and writes `store`, which must outlive the records. No source is listed until
    // LoadSources.
    explicit FolderRecords(wxConfigBase& store) : m_store(store) {}

    // The listed source folders: a source index is a position in this list.
    SourceGroups& Sources() { return m_sources; }
    const SourceGroups& Sources() const { return m_sources; }
    int SourceCount() const { return m_sources.Count(); }
    // Lists the source groups of the store that hold a path (see SourceGroups::Load).
    std::vector<PathGroup> LoadSources() { return m_sources.Load(m_store); }

    // Groups of folders. A new group's name is `wanted`, or `wanted` with a number added when
    // a group of that name (in any letter case) is there already.
    wxString NewSourceGroup(const wxString& wanted) const;
    wxString NewBackupGroup(int source, const wxString& wanted) const;
    // Removes source `source` from the list and its group, backup folders included, from the store.
    void DeleteSource(int source);
    void DeleteBackupGroup(int source, const wxString& group);
    // The backup folder groups of `source` that hold a path, in store order.
    std::vector<PathGroup> BackupGroups(int source) const;
    void SetBackupGroupPath(int source, const wxString& group, const wxString& path);

    // Addressing
    bool MakeTaskKey(int source, int backup, const wxString& name, wxString& key) const;
    int CountBackupFolders(int source) const;
    // Whether the task's options were found twice in the file (see IsGroupHeld).
    bool IsTaskHeld(int source, int backup) const;
    // "/workingfolders/S" of source `source`, or empty when the index is out of range.
    wxString SourceGroupPath(int source) const;

    // The selected task: the source selected in the list and the backup folder selected for it.
    int SelectedSource() const;
    void SetSelectedSource(int source);
    int SelectedBackup(int source) const;
    void SetSelectedBackup(int source, int backup);
    TaskRef SelectedTask() const;

    // The minutes the "Every" switch counts, kept from one start to the next.
    long ElapsedMinutes() const;
    void SetElapsedMinutes(long minutes);

    bool SourceDisabled(int source) const;
    void SetSourceDisabled(int source, bool disabled);
    wxString SourcePath(int source) const;
    // Trailing white space is dropped and an empty path is never stored.
    void SetSourcePath(int source, const wxString& path);

    TaskOptions Task(TaskRef task) const;
    // Writes every option (in taskOptionTable's order), numbers raised to their least value.
    void SetTask(TaskRef task, const TaskOptions& options);
    // Writes the one flag `member` of the task, leaving its other keys as they are.
    void SetTaskFlag(TaskRef task, bool TaskOptions::*member, bool value);
    wxString BackupPath(TaskRef task) const;
    // An empty path is never stored.
    void SetBackupPath(TaskRef task, const wxString& path);
    // The remembered status text of a task, or the greeting when there is none.
    wxString StatusText(TaskRef task) const;
    // An empty text is stored as the greeting.
    void SetStatusText(TaskRef task, const wxString& text);

private:
    // The key `name` of the task's group, or false when the task cannot be addressed.
    bool TaskKey(TaskRef task, const char* name, wxString& key) const;

    // "/workingfolders/S/backupfolders" of source `source`, or empty when the index is out of range.
    wxString BackupParentPath(int source) const;

    wxConfigBase& m_store;
    SourceGroups m_sources;
};

// The group name at position `backup` among the subgroups of `parentPath` in store order,
// or empty when there is none.
wxString NthBackupGroup(wxConfigBase& store, int backup, const wxString& parentPath);
