// The option controls of the selected task: loading and storing them, the boxes that store
// their state at every click, the clearing warning and the marking of days entries that are
// no number.
#pragma once

#include "settings/TaskOptions.h"

class FolderRecords;
class FolderView;
class wxCommandEvent;
class wxFrame;
struct MainControls;

class TaskOptionsEditing {
public:
    // Binds its handlers to the controls' events at `frame`, whose status line it reads.
    TaskOptionsEditing(wxFrame& frame, const MainControls& controls, FolderRecords& records, FolderView& view);

    void Load(int source, int backup);
    void Save(int source, int backup);

private:
    void OnBackupSelected(wxCommandEvent& event);
    void OnClearClicked(wxCommandEvent& event);
    void OnFlagClicked(wxCommandEvent& event);
    void OnTextTyped(wxCommandEvent& event);
    // Marks each days box whose entry is no number of days.
    void MarkDaysEntries();

    wxFrame& m_frame;
    const MainControls& m_controls;
    FolderRecords& m_records;
    FolderView& m_view;
};
