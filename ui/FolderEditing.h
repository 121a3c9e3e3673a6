// Adding, changing, deleting and selecting source and backup folders: the two folder lists of
// the window and the records behind them.
#pragma once

class FolderRecords;
class FolderView;
class TaskOptionsEditing;
class wxCommandEvent;
class wxWindow;
struct MainControls;

class FolderEditing {
public:
    // Binds its handlers to the folder buttons and the source list at `window`, the parent of
    // its dialogs.
    FolderEditing(wxWindow& window, const MainControls& controls, FolderRecords& records, FolderView& view,
                  TaskOptionsEditing& options);

    // Fills the source list with the listed sources of the records, none selected.
    void ListSources();
    void SelectSource(int index, bool saveCurrentFirst);
    // Stores the backup list and the shown options of task (sourceIndex, backupIndex).
    void SaveCurrentSource(int sourceIndex, int backupIndex);

private:
    void OnSourceSelected(wxCommandEvent& event);
    void OnSourceAdd(wxCommandEvent& event);
    void OnSourceChange(wxCommandEvent& event);
    void OnSourceDelete(wxCommandEvent& event);
    void OnBackupAdd(wxCommandEvent& event);
    void OnBackupChange(wxCommandEvent& event);
    void OnBackupDelete(wxCommandEvent& event);

    wxWindow& m_window;
    const MainControls& m_controls;
    FolderRecords& m_records;
    FolderView& m_view;
    TaskOptionsEditing& m_options;
};
