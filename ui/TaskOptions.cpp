// Loading and storing the option controls of the selected task, and the boxes that store
// their state at every click.
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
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

}  // namespace

void MainFrame::OnClearDaysTyped(wxCommandEvent&)
{
    MarkClearDaysEntry();
}

// The days box says when its entry is no number of days and which number is kept instead.
void MainFrame::MarkClearDaysEntry()
{
    long days = 0;
    const wxString entry = textctrlClear->GetValue();
    if (NumberFromText(entry, days)) {
        textctrlClear->SetBackgroundColour(wxNullColour);
        textctrlClear->UnsetToolTip();
    } else {
        const int s = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
        const int b = int(m_records.AccessSelectedBackup(s, false, defaults::IndexBackupFolder));
        const long kept = m_records.AccessClearDays(s, b, false, false, defaults::ClearDays);
        textctrlClear->SetBackgroundColour(wxColour(255, 204, 204));
        textctrlClear->SetToolTip(DaysEntryKept(entry, kept));
    }
    textctrlClear->Refresh();
}

void MainFrame::LoadTaskOptions(int s, int b)
{
    FolderRecords& r = m_records;
    r.AccessWhenStart(s, b, true, false, defaults::WhenStart);
    r.AccessWhenExit(s, b, true, false, defaults::WhenExit);
    r.AccessEvery(s, b, true, false, defaults::Every);
    r.AccessEveryMinutes(s, b, true, false, defaults::EveryMinutes);
    r.AccessExclude(s, b, true, false, defaults::Exclude);
    r.AccessClear(s, b, true, false, defaults::Clear);
    r.AccessClearDays(s, b, true, false, defaults::ClearDays);
    if (b >= 0 && b < int(listboxBackup->GetCount())) {
        listboxBackup->SetSelection(b);
        listboxBackup->SetFirstItem(b);
    }
    r.AccessBackupDisabled(s, b, true, false, defaults::BackupDisabled);
    r.AccessQuiet(s, b, true, false, defaults::Quiet);
    r.AccessIgnoreFileTime(s, b, true, false, defaults::IgnoreFileTime);
    r.AccessExcludeText(s, b, true, false, defaults::ExcludeText);
    r.StatusText(s, b, true, false, wxString());
    MarkClearDaysEntry();
}

void MainFrame::SaveTaskOptions(int s, int b)
{
    FolderRecords& r = m_records;
    r.AccessSelectedBackup(s, true, b);
    r.AccessWhenStart(s, b, false, true, checkboxStart->GetValue());
    r.AccessEvery(s, b, false, true, checkboxEvery->GetValue());
    r.AccessEveryMinutes(s, b, false, true, NumberFromText(textctrlEvery->GetValue()));
    r.AccessExclude(s, b, false, true, checkboxExclude->GetValue());
    r.AccessExcludeText(s, b, false, true, textctrlExclude->GetValue());
    r.AccessClear(s, b, false, true, checkboxClear->GetValue());
    // A days entry that is no number keeps the stored days: a typo must not clear at once.
    long days = 0;
    const wxString daysEntry = textctrlClear->GetValue();
    wxString daysNotice;
    if (NumberFromText(daysEntry, days)) {
        r.AccessClearDays(s, b, false, true, days);
    } else {
        const long kept = r.AccessClearDays(s, b, true, false, defaults::ClearDays);
        daysNotice = DaysEntryKept(daysEntry, kept);
    }
    r.AccessWhenExit(s, b, false, true, checkboxExit->GetValue());
    r.AccessSourceDisabled(s, false, true, checkboxSourceDisabled->GetValue());
    r.AccessBackupDisabled(s, b, false, true, checkboxBackupDisabled->GetValue());
    r.AccessQuiet(s, b, false, true, checkboxQuiet->GetValue());
    r.AccessIgnoreFileTime(s, b, false, true, checkboxIgnoreFileTime->GetValue());
    r.StatusText(s, b, false, true, GetStatusBar()->GetStatusText(0));
    if (!daysNotice.empty()) {
        MarkClearDaysEntry();
        SetStatusText(daysNotice, 0);  // shown, not stored as the task's status
    }
}

// Stores a clicked box's new state in the selected task; nothing when no task is addressed.
void MainFrame::StoreClickedTaskFlag(const char* key, bool value)
{
    const int s = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    const int b = int(m_records.AccessSelectedBackup(s, false, defaults::IndexBackupFolder));
    wxString fullKey;
    if (m_records.MakeTaskKey(s, b, key, fullKey))
        WriteFlag(fullKey, value);
}

void MainFrame::OnBackupDisabledClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(keys::Disabled, event.IsChecked());
}

void MainFrame::OnWhenExitClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(keys::WhenExit, event.IsChecked());
}

void MainFrame::OnClearClicked(wxCommandEvent& event)
{
    const bool checked = event.IsChecked();
    if (checked) {
        wxString warning = Tr(texts::ClearWarning);
        // Where the backup folder holds more than the backup, clearing is refused: say why.
        const int s = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
        const int b = int(m_records.AccessSelectedBackup(s, false, defaults::IndexBackupFolder));
        const wxString backupPath = m_records.AccessBackupPath(s, b, false, false, wxString());
        const wxString sourcePath = m_records.AccessSourcePath(s, false, false, wxString());
        if (BackupHoldsMoreThanBackup(backupPath, sourcePath))
            warning += "\n\n" + BackupHoldsSourceWarning(backupPath);
        wxMessageBox(warning, Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
    }
    StoreClickedTaskFlag(keys::Clear, checked);
}

void MainFrame::OnQuietOrIgnoreTimeClicked(wxCommandEvent& event)
{
    StoreClickedTaskFlag(event.GetId() == ID_QUIET ? keys::Quiet : keys::IgnoreFileTime, event.IsChecked());
}

void MainFrame::OnBackupSelected(wxCommandEvent& event)
{
    const int selected = event.GetSelection();
    if (selected < 0 || selected >= int(listboxBackup->GetCount()))
        return;  // a deselection names no backup folder to switch to
    const int s = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    const int b = int(m_records.AccessSelectedBackup(s, false, defaults::IndexBackupFolder));
    SaveTaskOptions(s, b);
    m_records.AccessSelectedBackup(s, true, selected);
    LoadTaskOptions(s, selected);
}
