// Filling and saving the source and backup lists of the window. A backup list item shows a
// folder path and carries its settings group name (wxStringClientData); the source list
// shows the paths of the records' listed sources, position for position.
#pragma once

#include <wx/string.h>

class FolderRecords;
class wxComboBox;
class wxItemContainer;

// The group name attached to item `index`, or empty.
wxString ItemGroupName(const wxItemContainer& list, int index);
// Appends an item with `path` as text and `group` attached; returns its position.
int AppendFolderItem(wxItemContainer& list, const wxString& path, const wxString& group);

// Selects and shows entry `index` of the source list (wxNOT_FOUND: none).
void ShowSourceEntry(wxComboBox& sources, int index);

// Loads the listed sources of the store into `records` (store order; groups without a path
// are not listed and stay in the store untouched) and shows their paths in `sources`.
void LoadSourceList(FolderRecords& records, wxItemContainer& sources);
// Fills the backup list with the backup folders of `source`, in store order.
void LoadBackupList(const FolderRecords& records, int source, wxItemContainer& backups);
// Writes the text of every backup list item into the path of its attached group.
void SaveBackupList(FolderRecords& records, int source, const wxItemContainer& backups);

// Whether the backup folder at `backupPath` contains the source folder at `sourcePath` (or is
// "/" or the home folder), so that its task copies but never clears. False when either is empty.
bool BackupHoldsMoreThanBackup(const wxString& backupPath, const wxString& sourcePath);
