// Loading and storing the option controls of the selected task, and the boxes that store
// their state at every click.
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/FolderLists.h"
#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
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

void MainFrame::OnDaysTyped(wxCommandEvent&)
{
    MarkDaysEntries();
}

void MainFrame::MarkDaysEntries()
{
    const TaskOptions stored = m_records.Task(m_records.SelectedTask());
    MarkDaysEntry(*textctrlClear, stored.clearDays);
    MarkDaysEntry(*textctrlVersions, stored.versionDays);
}

void MainFrame::LoadTaskOptions(int s, int b)
{
    const TaskRef task{s, b};
    ShowTaskOptions(*this, m_records.Task(task));
    if (b >= 0 && b < int(listboxBackup->GetCount())) {
        listboxBackup->SetSelection(b);
        listboxBackup->SetFirstItem(b);
    }
    ShowStatus(m_records.StatusText(task));
    MarkDaysEntries();
}

void MainFrame::SaveTaskOptions(int s, int b)
{
    const TaskRef task{s, b};
    m_records.SetSelectedBackup(s, b);
    TaskOptions options;
    options.whenStart = checkboxStart->GetValue();
    options.every = checkboxEvery->GetValue();
    options.everyMinutes = NumberFromText(textctrlEvery->GetValue());
    options.exclude = checkboxExclude->GetValue();
    options.excludeText = textctrlExclude->GetValue();
    options.clear = checkboxClear->GetValue();
    const TaskOptions stored = m_records.Task(task);
    wxString daysNotice;
    options.clearDays = DaysFromEntry(*textctrlClear, stored.clearDays, daysNotice);
    options.keepVersions = checkboxVersions->GetValue();
    options.versionDays = DaysFromEntry(*textctrlVersions, stored.versionDays, daysNotice);
    options.whenExit = checkboxExit->GetValue();
    options.disabled = checkboxBackupDisabled->GetValue();
    options.quiet = checkboxQuiet->GetValue();
    options.ignoreFileTime = checkboxIgnoreFileTime->GetValue();
    m_records.SetTask(task, options);
    m_records.SetSourceDisabled(s, checkboxSourceDisabled->GetValue());
    m_records.SetStatusText(task, GetStatusBar()->GetStatusText(0));
    if (!daysNotice.empty()) {
        MarkDaysEntries();
        SetStatusText(daysNotice, 0);  // shown, not stored as the task's status
    }
}

// Stores a clicked box's new state in the selected task; nothing when no task is addressed.
void MainFrame::StoreClickedTaskFlag(bool TaskOptions::*flag, bool value)
{
    m_records.SetTaskFlag(m_records.SelectedTask(), flag, value);
}

void MainFrame::OnBackupDisabledClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(&TaskOptions::disabled, event.IsChecked());
}

void MainFrame::OnWhenExitClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(&TaskOptions::whenExit, event.IsChecked());
}

void MainFrame::OnClearClicked(wxCommandEvent& event)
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
        if (checkboxVersions->GetValue())
            warning += "\n\n" + DeletedFilesWaitNote(NumberFromText(textctrlVersions->GetValue()));
        wxMessageBox(warning, Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
    }
    StoreClickedTaskFlag(&TaskOptions::clear, checked);
}

void MainFrame::OnQuietOrIgnoreTimeClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(event.GetId() == ID_QUIET ? &TaskOptions::quiet : &TaskOptions::ignoreFileTime, event.IsChecked());
}

void MainFrame::OnBackupSelected(wxCommandEvent& event)
{
    const int selected = event.GetSelection();
    if (selected < 0 || selected >= int(listboxBackup->GetCount()))
        return;  // a deselection names no backup folder to switch to
    const TaskRef task = m_records.SelectedTask();
    SaveTaskOptions(task.source, task.backup);
    m_records.SetSelectedBackup(task.source, selected);
    LoadTaskOptions(task.source, selected);
}
