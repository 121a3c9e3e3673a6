// Position-addressed reads and writes of source and backup folder entries.
// Every accessor takes (indexes, show, write, value): a read returns the stored value or
// `value` as the default; a write stores `value` and returns it; show puts the result into
// its control, even when no key could be built; an index out of range builds no key.
// Values are not cached: each call goes to the store. Only the positions of the listed
// source folders are kept (SourceGroups), so the records never ask a window anything.
#pragma once

#include "settings/FolderView.h"
#include "settings/SourceGroups.h"

#include <wx/string.h>

class FolderRecords {
public:
    FolderRecords() = default;
    explicit FolderRecords(FolderView& view) : m_view(&view) {}

    // Where `show` puts values; null shows nothing.
    void SetView(FolderView* view) { m_view = view; }
    FolderView* View() const { return m_view; }

    // The listed source folders: a source index is a position in this list.
    SourceGroups& Sources() { return m_sources; }
    const SourceGroups& Sources() const { return m_sources; }
    int SourceCount() const { return m_sources.Count(); }

    // Addressing
    bool MakeTaskKey(int source, int backup, const wxString& name, wxString& key) const;
    int CountBackupFolders(int source) const;
    // Whether the task's options were found twice in the file (see IsGroupHeld).
    bool IsTaskHeld(int source, int backup) const;
    // "/workingfolders/S" of source `source`, or empty when the index is out of range.
    wxString SourceGroupPath(int source) const;

    // Source level
    long AccessSelectedSource(bool write, long value);
    long AccessSelectedBackup(int source, bool write, long value);
    bool AccessSourceDisabled(int source, bool show, bool write, bool value);
    wxString AccessSourcePath(int source, bool show, bool write, const wxString& value);

    // Task level
    bool AccessWhenStart(int source, int backup, bool show, bool write, bool value);
    bool AccessWhenExit(int source, int backup, bool show, bool write, bool value);
    bool AccessEvery(int source, int backup, bool show, bool write, bool value);
    long AccessEveryMinutes(int source, int backup, bool show, bool write, long value);
    bool AccessExclude(int source, int backup, bool show, bool write, bool value);
    wxString AccessExcludeText(int source, int backup, bool show, bool write, const wxString& value);
    bool AccessClear(int source, int backup, bool show, bool write, bool value);
    long AccessClearDays(int source, int backup, bool show, bool write, long value);
    bool AccessQuiet(int source, int backup, bool show, bool write, bool value);
    bool AccessIgnoreFileTime(int source, int backup, bool show, bool write, bool value);
    bool AccessBackupDisabled(int source, int backup, bool show, bool write, bool value);
    wxString AccessBackupPath(int source, int backup, bool show, bool write, const wxString& value);

    // The remembered status text of a task; an empty `text` becomes the greeting first.
    wxString StatusText(int source, int backup, bool show, bool write, const wxString& text);

private:
    bool TaskFlag(int source, int backup, const char* name, OptionControl control, bool show,
                  bool write, bool value);
    long TaskNumber(int source, int backup, const char* name, OptionControl control, bool show,
                    bool write, long value);

    FolderView* m_view = nullptr;
    SourceGroups m_sources;
};

// The group name at position `backup` among the subgroups of `parentPath` in store order,
// or empty when there is none.
wxString NthBackupGroup(int backup, const wxString& parentPath);
