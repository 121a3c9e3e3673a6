// Filling and saving the source and backup lists of the window. Each list item shows a
// folder path and carries its settings group name (wxStringClientData).
#pragma once

#include <wx/string.h>

class FolderRecords;
class wxItemContainer;

// The group name attached to item `index`, or empty.
wxString ItemGroupName(const wxItemContainer& list, int index);
// Appends an item with `path` as text and `group` attached; returns its position.
int AppendFolderItem(wxItemContainer& list, const wxString& path, const wxString& group);

// Fills the source list from /workingfolders in store order; groups without a path are
// not listed (they stay in the store untouched).
void LoadSourceList(wxItemContainer& sources);
// Fills the backup list with the backup folders of `source`, in store order.
void LoadBackupList(const FolderRecords& records, int source, wxItemContainer& backups);
// Writes the text of every backup list item into the path of its attached group.
void SaveBackupList(const FolderRecords& records, int source, const wxItemContainer& backups);
