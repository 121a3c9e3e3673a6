// Loading and storing the option controls of the selected task, and the boxes that store
// their state at every click.
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Reads a number the way strtol does: leading white space, an optional sign, the digits up
// to the first other character; no digits give 0. Out-of-range values saturate.
long NumberFromText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::strtol(utf8.data(), nullptr, 10);
}

}  // namespace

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
    r.AccessClearDays(s, b, false, true, NumberFromText(textctrlClear->GetValue()));
    r.AccessWhenExit(s, b, false, true, checkboxExit->GetValue());
    r.AccessSourceDisabled(s, false, true, checkboxSourceDisabled->GetValue());
    r.AccessBackupDisabled(s, b, false, true, checkboxBackupDisabled->GetValue());
    r.AccessQuiet(s, b, false, true, checkboxQuiet->GetValue());
    r.AccessIgnoreFileTime(s, b, false, true, checkboxIgnoreFileTime->GetValue());
    r.StatusText(s, b, false, true, GetStatusBar()->GetStatusText(0));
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
    if (checked)
        wxMessageBox(Tr(texts::ClearWarning), Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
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
