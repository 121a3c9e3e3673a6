#include "ui/TaskOptionsEditing.h"

#include "settings/FolderRecords.h"
#include "settings/FolderView.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/FolderLists.h"
#include "ui/MainControls.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Reads a number the way strtol does: leading white space, an optional sign, the digits up
// to the first other character. Out-of-range values saturate. False when there are no digits
// (an empty entry, a typo): then `value` is 0.
bool NumberFromText(const wxString& text, long& value)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    char* end = nullptr;
    value = std::strtol(utf8.data(), &end, 10);
    return end != utf8.data();
}

long NumberFromText(const wxString& text)
{
    long value = 0;
    NumberFromText(text, value);
    return value;
}

// The days box says when its entry is no number of days and which number is kept instead.
void MarkDaysEntry(wxTextCtrl& box, long kept)
{
    long days = 0;
    const wxString entry = box.GetValue();
    if (NumberFromText(entry, days)) {
        box.SetBackgroundColour(wxNullColour);
        box.UnsetToolTip();
    } else {
        box.SetBackgroundColour(wxColour(255, 204, 204));
        box.SetToolTip(DaysEntryKept(entry, kept));
    }
    box.Refresh();
}

// The days of `box`, or `stored` when its entry is no number: a typo must not clear at once.
// Then the box shows the days kept and `notice` says so.
long DaysFromEntry(wxTextCtrl& box, long stored, wxString& notice)
{
    long days = 0;
    const wxString entry = box.GetValue();
    if (NumberFromText(entry, days))
        return days;
    box.ChangeValue(wxString::Format("%ld", stored));
    notice = DaysEntryKept(entry, stored);
    return stored;
}

}  // namespace

TaskOptionsEditing::TaskOptionsEditing(wxFrame& frame, const MainControls& controls, FolderRecords& records,
                                       FolderView& view)
    : m_frame(frame), m_controls(controls), m_records(records), m_view(view)
{
    frame.Bind(wxEVT_LISTBOX, &TaskOptionsEditing::OnBackupSelected, this, ID_BACKUP_LIST);
    frame.Bind(wxEVT_CHECKBOX, &TaskOptionsEditing::OnClearClicked, this, ID_CLEAR);
    for (int id : {ID_BACKUP_DISABLED, ID_WHEN_EXIT, ID_QUIET, ID_IGNORE_FILE_TIME})
        frame.Bind(wxEVT_CHECKBOX, &TaskOptionsEditing::OnFlagClicked, this, id);
    frame.Bind(wxEVT_TEXT, &TaskOptionsEditing::OnTextTyped, this);
}

void TaskOptionsEditing::OnTextTyped(wxCommandEvent& event)
{
    event.Skip();
    if (event.GetEventObject() == m_controls.textctrlClear || event.GetEventObject() == m_controls.textctrlVersions)
        MarkDaysEntries();
}

void TaskOptionsEditing::MarkDaysEntries()
{
    const TaskOptions stored = m_records.Task(m_records.SelectedTask());
    MarkDaysEntry(*m_controls.textctrlClear, stored.clearDays);
    MarkDaysEntry(*m_controls.textctrlVersions, stored.versionDays);
}

void TaskOptionsEditing::Load(int s, int b)
{
    const TaskRef task{s, b};
    ShowTaskOptions(m_view, m_records.Task(task));
    wxListBox* backups = m_controls.listboxBackup;
    if (b >= 0 && b < int(backups->GetCount())) {
        backups->SetSelection(b);
        backups->SetFirstItem(b);
    }
    m_view.ShowStatus(m_records.StatusText(task));
    MarkDaysEntries();
}

void TaskOptionsEditing::Save(int s, int b)
{
    const MainControls& c = m_controls;
    const TaskRef task{s, b};
    m_records.SetSelectedBackup(s, b);
    TaskOptions options;
    options.whenStart = c.checkboxStart->GetValue();
    options.every = c.checkboxEvery->GetValue();
    options.everyMinutes = NumberFromText(c.textctrlEvery->GetValue());
    options.exclude = c.checkboxExclude->GetValue();
    options.excludeText = c.textctrlExclude->GetValue();
    options.clear = c.checkboxClear->GetValue();
    const TaskOptions stored = m_records.Task(task);
    wxString daysNotice;
    options.clearDays = DaysFromEntry(*c.textctrlClear, stored.clearDays, daysNotice);
    options.keepVersions = c.checkboxVersions->GetValue();
    options.versionDays = DaysFromEntry(*c.textctrlVersions, stored.versionDays, daysNotice);
    options.whenExit = c.checkboxExit->GetValue();
    options.disabled = c.checkboxBackupDisabled->GetValue();
    options.quiet = c.checkboxQuiet->GetValue();
    options.ignoreFileTime = c.checkboxIgnoreFileTime->GetValue();
    m_records.SetTask(task, options);
    m_records.SetSourceDisabled(s, c.checkboxSourceDisabled->GetValue());
    m_records.SetStatusText(task, m_frame.GetStatusBar()->GetStatusText(0));
    if (!daysNotice.empty()) {
        MarkDaysEntries();
        m_view.ShowStatus(daysNotice);  // shown, not stored as the task's status
    }
}

// A clicked box's new state is stored in the selected task at once; nothing is stored when no
// task is addressed.
void TaskOptionsEditing::OnFlagClicked(wxCommandEvent& event)
{
    bool TaskOptions::*flag = nullptr;
    switch (event.GetId()) {
    case ID_BACKUP_DISABLED: flag = &TaskOptions::disabled; break;
    case ID_WHEN_EXIT: flag = &TaskOptions::whenExit; break;
    case ID_QUIET: flag = &TaskOptions::quiet; break;
    default: flag = &TaskOptions::ignoreFileTime; break;
    }
    m_records.SetTaskFlag(m_records.SelectedTask(), flag, event.IsChecked());
}

void TaskOptionsEditing::OnClearClicked(wxCommandEvent& event)
{
    const bool checked = event.IsChecked();
    if (checked) {
        wxString warning = Tr(texts::ClearWarning);
        // Where the backup folder holds more than the backup, clearing is refused: say why.
        const TaskRef task = m_records.SelectedTask();
        const wxString backupPath = m_records.BackupPath(task);
        const wxString sourcePath = m_records.SourcePath(task.source);
        if (BackupHoldsMoreThanBackup(backupPath, sourcePath))
            warning += "\n\n" + BackupHoldsSourceWarning(backupPath);
        // Clearing with kept versions moves what it deletes: say where it waits, as the boxes show it.
        if (m_controls.checkboxVersions->GetValue())
            warning += "\n\n" + DeletedFilesWaitNote(NumberFromText(m_controls.textctrlVersions->GetValue()));
        wxMessageBox(warning, Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
    }
    m_records.SetTaskFlag(m_records.SelectedTask(), &TaskOptions::clear, checked);
}

void TaskOptionsEditing::OnBackupSelected(wxCommandEvent& event)
{
    const int selected = event.GetSelection();
    if (selected < 0 || selected >= int(m_controls.listboxBackup->GetCount()))
        return;  // a deselection names no backup folder to switch to
    const TaskRef task = m_records.SelectedTask();
    Save(task.source, task.backup);
    m_records.SetSelectedBackup(task.source, selected);
    Load(task.source, selected);
}
