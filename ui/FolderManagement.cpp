// Adding, changing, deleting and selecting source and backup folders.
#include "settings/GroupNames.h"
#include "settings/SettingsKeys.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/FolderChooser.h"
#include "ui/FolderLists.h"
#include "ui/MainFrame.h"

#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

namespace {

// True when `list` has an entry equal to `path` without regard to letter case.
bool IsListed(const wxItemContainer& list, const wxString& path)
{
    // An entry /data/Photos also blocks /data/photos. Choosing the folder an entry already has
    // counts as listed too, so such a change ends without effect.
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        if (list.GetString(i).CmpNoCase(path) == 0)
            return true;
    }
    return false;
}

// Any answer other than Yes counts as a refusal.
bool Confirmed(const wxString& question)
{
    return wxMessageBox(question, Tr(texts::ConfirmCaption), wxYES_NO | wxICON_QUESTION) == wxYES;
}

// A backup folder that contains its source is kept, but its task never clears: say so.
void WarnWhenHoldingSource(const wxString& backupPath, const wxString& sourcePath)
{
    if (BackupHoldsMoreThanBackup(backupPath, sourcePath))
        wxMessageBox(BackupHoldsSourceWarning(backupPath), Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
}

// Guards the stored selections, which can be -1 or lie past the end. With three entries 0 to 2 are
// valid; an empty list has no valid position.
bool IsValidPosition(const wxItemContainer& list, long index)
{
    return index >= 0 && index < long(list.GetCount());
}

}  // namespace

// Makes the source at `index` the selected one and refills the backup list and the options from
// the records. Pass true for `saveCurrentFirst` only while the backup list still shows the folders
// of the source selected in the records, because the save writes those items under that source.
void MainFrame::SelectSource(int index, bool saveCurrentFirst)
{
    if (saveCurrentFirst) {
        // The records still name the source shown until now, even when the combo box has already
        // moved on, so the edits go to the task they were made for.
        const TaskRef previous = m_records.SelectedTask();
        SaveCurrentSource(previous.source, previous.backup);
    }
    // Checked after the save: an invalid index still stores the shown task but leaves the display
    // as it is.
    if (comboboxSource->IsListEmpty() || !IsValidPosition(*comboboxSource, index))
        return;
    const int backup = m_records.SelectedBackup(index);
    ShowSourceEntry(index);
    LoadBackupList(m_records, index, *listboxBackup);
    ShowFlag(OptionControl::SourceDisabled, m_records.SourceDisabled(index));
    m_records.SetSelectedSource(index);
    LoadTaskOptions(index, backup);
}

void MainFrame::SaveCurrentSource(int sourceIndex, int backupIndex)
{
    // Only a source that exists is written: an index outside the list would store a selection
    // that no entry answers to.
    if (!IsValidPosition(*comboboxSource, sourceIndex))
        return;
    m_records.SetSelectedSource(sourceIndex);
    // Takes the items on screen as the backups of `sourceIndex`; the caller has to make sure that
    // they belong to it.
    SaveBackupList(m_records, sourceIndex, *listboxBackup);
    SaveTaskOptions(sourceIndex, backupIndex);
}

void MainFrame::OnSourceSelected(wxCommandEvent& event)
{
    // The user's choice arrives after edits to the previous source, hence the save first.
    SelectSource(event.GetSelection(), true);
}

void MainFrame::OnSourceAdd(wxCommandEvent&)
{
    const int i = m_records.SelectedSource();
    // The dialog starts at the selected source, or without a default when none is selected.
    const wxString defaultPath = IsValidPosition(*comboboxSource, i) ? comboboxSource->GetString(i) : wxString();
    const wxString path = AskForFolder(this, Tr(texts::AddSourcePrompt), defaultPath, wxDD_NEW_DIR_BUTTON);
    if (path.empty() || IsListed(*comboboxSource, path))
        return;
    const wxString group = UniqueGroupName(keys::WorkingFolders, GroupNameFromPath(path));
    // The records and the combo box both get the new source at their end, so position n means the
    // same folder in both.
    const int n = m_records.Sources().Append(group);
    comboboxSource->Append(path);
    m_records.SetSelectedSource(n);
    m_records.SetSourcePath(n, path);
    // No save here: the backup list still shows the previous source's folders, and the records
    // already select n, so saving would write those folders under the new source.
    SelectSource(n, false);
    SetStatusText(SourceAddedMessage(path), 0);
}

void MainFrame::OnSourceChange(wxCommandEvent&)
{
    int i = m_records.SelectedSource();
    // Past the next check, no entry means an empty list, and the change then becomes an addition.
    const bool hasEntry = IsValidPosition(*comboboxSource, i);
    if (!comboboxSource->IsListEmpty() && !hasEntry)
        return;  // a stored selection that no entry answers to: nothing to change
    const wxString current = hasEntry ? comboboxSource->GetString(i) : wxString();
    const wxString path = AskForFolder(this, Tr(texts::SelectSourcePrompt), current, wxDD_DEFAULT_STYLE);
    if (path.empty() || IsListed(*comboboxSource, path))
        return;
    wxString message;
    if (hasEntry) {
        comboboxSource->SetString(unsigned(i), path);
        message = SourceChangedMessage(current, path);
    } else {
        m_records.Sources().Append(UniqueGroupName(keys::WorkingFolders, "1"));
        comboboxSource->Append(path);
        // The list was empty, so the appended entry sits at position 0.
        i = 0;
        message = SourceAddedMessage(path);
    }
    SetStatusText(message, 0);
    m_records.SetSourcePath(i, path);
    ShowSourceEntry(i);
}

void MainFrame::OnSourceDelete(wxCommandEvent&)
{
    if (comboboxSource->IsListEmpty())
        return;
    const int i = m_records.SelectedSource();
    if (!IsValidPosition(*comboboxSource, i))
        return;
    if (!Confirmed(ConfirmDeleteSource(comboboxSource->GetString(i))))
        return;
    // The group goes first, while position i still names it: after Remove(i) the same index would
    // mean the following source.
    wxConfigBase::Get()->DeleteGroup(m_records.SourceGroupPath(i));
    m_records.Sources().Remove(i);
    comboboxSource->Delete(unsigned(i));
    // The following source moves up into the gap: deleting 1 of 0, 1, 2 selects the former 2, now
    // at 1. Deleting 2 leaves no entry there, so the selection returns to 0.
    const int n = IsValidPosition(*comboboxSource, i) ? i : 0;
    m_records.SetSelectedSource(n);
    if (comboboxSource->IsListEmpty()) {
        // Nothing is selected any more: the window shows an empty list and the defaults.
        ShowSourceEntry(wxNOT_FOUND);
        listboxBackup->Clear();
        LoadTaskOptions(-1, -1);
        SetStatusText(wxString(), 0);
        return;
    }
    // The backup list still holds the deleted source's folders; saving them now would put them
    // under source n.
    SelectSource(n, false);
}

void MainFrame::OnBackupAdd(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (!IsValidPosition(*comboboxSource, s))
        return;  // no source to add a backup folder to
    int b = m_records.SelectedBackup(s);
    // Without a valid stored selection the first position is used, both in the list and in the
    // records. This also covers an empty list, where 0 is simply the place to insert at.
    if (!IsValidPosition(*listboxBackup, b)) {
        if (!listboxBackup->IsEmpty())
            listboxBackup->SetSelection(0);
        m_records.SetSelectedBackup(s, 0);
        b = 0;
    }
    const wxString defaultPath = m_records.BackupPath({s, b});
    // Puts the stored path back into the entry and selects it, so the list agrees with the folder
    // the dialog starts from. On an empty list this does nothing.
    ShowBackupPath(b, defaultPath);
    const wxString sourcePath = m_records.SourcePath(s);
    ShowSourcePath(s, sourcePath);
    const wxString path = AskForFolder(this, AddBackupPrompt(sourcePath), defaultPath, wxDD_NEW_DIR_BUTTON);
    if (path.empty() || IsListed(*listboxBackup, path))
        return;
    WarnWhenHoldingSource(path, sourcePath);
    const wxString parent = m_records.SourceGroupPath(s) + "/" + keys::BackupFolders;
    // Inserted before entry b, which moves down by one. The group name travels with the item, so
    // the entries that move keep their own groups.
    listboxBackup->Insert(path, unsigned(b), new wxStringClientData(UniqueGroupName(parent, GroupNameFromPath(path))));
    // Has to come before SelectSource, which clears the list and refills it from the records: an
    // unsaved new entry would be lost.
    SaveBackupList(m_records, s, *listboxBackup);
    SelectSource(s, false);
    SetStatusText(BackupAddedMessage(path), 0);
}

void MainFrame::OnBackupChange(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (!IsValidPosition(*comboboxSource, s))
        return;  // no source whose backup folder could change
    int b = m_records.SelectedBackup(s);
    if (!IsValidPosition(*listboxBackup, b)) {
        if (!listboxBackup->IsEmpty())
            listboxBackup->SetSelection(0);
        // Unlike in OnBackupAdd, the fallback to the first entry is not stored in the records.
        b = 0;
    }
    const int selected = listboxBackup->GetSelection();
    const wxString current = selected == wxNOT_FOUND ? wxString() : listboxBackup->GetString(selected);
    const wxString path = AskForFolder(this, ChangeBackupPrompt(comboboxSource->GetValue()), current, wxDD_DEFAULT_STYLE);
    if (path.empty() || IsListed(*listboxBackup, path))
        return;
    WarnWhenHoldingSource(path, m_records.SourcePath(s));
    wxString message;
    // A change keeps the item's attached group and replaces only its text, so the options stored
    // in that group stay with the task. With no backup folder yet, the chosen one is added under a
    // new group.
    if (m_records.CountBackupFolders(s) >= 1 && IsValidPosition(*listboxBackup, b)) {
        const wxString replaced = listboxBackup->GetString(b);
        listboxBackup->SetString(unsigned(b), path);
        message = BackupChangedMessage(replaced, path);
    } else {
        const wxString parent = m_records.SourceGroupPath(s) + "/" + keys::BackupFolders;
        AppendFolderItem(*listboxBackup, path, UniqueGroupName(parent, "0"));
        message = BackupAddedMessage(path);
    }
    SetStatusText(message, 0);
    // Until here only the list item has the new path; this writes it to the records.
    SaveBackupList(m_records, s, *listboxBackup);
}

void MainFrame::OnBackupDelete(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (m_records.CountBackupFolders(s) == 0)
        return;
    int c = m_records.SelectedBackup(s);
    if (!IsValidPosition(*listboxBackup, c))
        return;  // the stored selection names no listed entry
    const wxString path = m_records.BackupPath({s, c});
    ShowBackupPath(c, path);
    if (!Confirmed(ConfirmDeleteBackup(path)))
        return;
    const wxString parent = m_records.SourceGroupPath(s) + "/" + keys::BackupFolders;
    // The group name is read from the item, so this has to precede the Delete below, which frees
    // the item's data.
    wxConfigBase::Get()->DeleteGroup(parent + "/" + ItemGroupName(*listboxBackup, c));
    listboxBackup->Delete(unsigned(c));
    // The next entry takes over position c; after deleting the last one the selection goes back to
    // 0.
    if (!IsValidPosition(*listboxBackup, c))
        c = 0;
    // Stored before SelectSource, which reads the selected backup from the records to decide whose
    // options to show.
    m_records.SetSelectedBackup(s, c);
    SelectSource(s, false);
}
