/*
 * Carries out the user's edits of the source and backup folder lists and keeps the window's two
 * list controls in step with the stored records. A source is known by its position, which has to
 * be the same in the combo box and in the records, while a backup entry also carries the name of
 * its settings group. The handlers check the stored selection, ask for a folder or a confirmation,
 * and change the controls and records only after that. Most then call SelectSource, which fills
 * the window again from the records, so whatever is to survive must be stored before that call.
 */
#include "ui/FolderEditing.h"

#include "settings/FolderRecords.h"
#include "settings/FolderView.h"
#include "settings/GroupNames.h"
#include "text/SettingsTexts.h"
#include "text/Texts.h"
#include "ui/FolderChooser.h"
#include "ui/FolderLists.h"
#include "ui/MainControls.h"
#include "ui/TaskOptionsEditing.h"

#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

namespace {

// True when `list` has an entry equal to `path` without regard to letter case.
bool IsListed(const wxItemContainer& list, const wxString& path)
{
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        if (list.GetString(i).CmpNoCase(path) == 0)
            return true;
    }
    return false;
}

bool Confirmed(const wxString& question)
{
    // Every answer other than Yes leaves the settings alone.
    return wxMessageBox(question, Tr(texts::ConfirmCaption), wxYES_NO | wxICON_QUESTION) == wxYES;
}

// A backup folder that contains its source is kept, but its task never clears: say so.
void WarnWhenHoldingSource(const wxString& backupPath, const wxString& sourcePath)
{
    if (BackupHoldsMoreThanBackup(backupPath, sourcePath))
        wxMessageBox(BackupHoldsSourceWarning(backupPath), Tr(texts::WarningCaption), wxOK | wxICON_EXCLAMATION);
}

bool IsValidPosition(const wxItemContainer& list, long index)
{
    // Rejects wxNOT_FOUND (-1) and, for an empty list, every index; a list of three entries
    // accepts 0 to 2. Stored selections go through this check before they are used as unsigned
    // positions, where -1 would turn into a huge number.
    return index >= 0 && index < long(list.GetCount());
}

}  // namespace

FolderEditing::FolderEditing(wxWindow& window, const MainControls& controls, FolderRecords& records, FolderView& view,
                             TaskOptionsEditing& options)
    : m_window(window), m_controls(controls), m_records(records), m_view(view), m_options(options)
{
    // The controls' command events travel up to their parent window, so binding there with an id
    // is enough. Each handler is bound to `this`, which therefore has to exist as long as the
    // window delivers these events.
    window.Bind(wxEVT_COMBOBOX, &FolderEditing::OnSourceSelected, this, ID_SOURCE_LIST);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnSourceAdd, this, ID_SOURCE_ADD);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnSourceChange, this, ID_SOURCE_CHANGE);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnSourceDelete, this, ID_SOURCE_DELETE);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnBackupAdd, this, ID_BACKUP_ADD);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnBackupChange, this, ID_BACKUP_CHANGE);
    window.Bind(wxEVT_BUTTON, &FolderEditing::OnBackupDelete, this, ID_BACKUP_DELETE);
}

void FolderEditing::ListSources()
{
    LoadSourceList(m_records, *m_controls.comboboxSource);
}

void FolderEditing::SelectSource(int index, bool saveCurrentFirst)
{
    if (saveCurrentFirst) {
        // The outgoing source is taken from the records, since the combo box may already show the
        // new choice. It has to be saved before LoadBackupList below refills the list box from
        // which it is saved.
        const TaskRef previous = m_records.SelectedTask();
        SaveCurrentSource(previous.source, previous.backup);
    }
    if (m_controls.comboboxSource->IsListEmpty() || !IsValidPosition(*m_controls.comboboxSource, index))
        return;
    const int backup = m_records.SelectedBackup(index);
    ShowSourceEntry(*m_controls.comboboxSource, index);
    LoadBackupList(m_records, index, *m_controls.listboxBackup);
    m_view.ShowFlag(OptionControl::SourceDisabled, m_records.SourceDisabled(index));
    // This must come after the saving above, because SaveCurrentSource makes the outgoing source
    // the selected one again.
    m_records.SetSelectedSource(index);
    m_options.Load(index, backup);
}

void FolderEditing::SaveCurrentSource(int sourceIndex, int backupIndex)
{
    // Only a source that exists is written: an index outside the list would store a selection
    // that no entry answers to.
    if (!IsValidPosition(*m_controls.comboboxSource, sourceIndex))
        return;
    m_records.SetSelectedSource(sourceIndex);
    SaveBackupList(m_records, sourceIndex, *m_controls.listboxBackup);
    m_options.Save(sourceIndex, backupIndex);
}

void FolderEditing::OnSourceSelected(wxCommandEvent& event)
{
    SelectSource(event.GetSelection(), true);
}

void FolderEditing::OnSourceAdd(wxCommandEvent&)
{
    const int i = m_records.SelectedSource();
    const wxString defaultPath = IsValidPosition(*m_controls.comboboxSource, i) ? m_controls.comboboxSource->GetString(i) : wxString();
    const wxString path = AskForFolder(&m_window, Tr(texts::AddSourcePrompt), defaultPath, wxDD_NEW_DIR_BUTTON);
    // A cancelled dialog and a folder already in the list both end here, before any group is made.
    if (path.empty() || IsListed(*m_controls.comboboxSource, path))
        return;
    const wxString group = m_records.NewSourceGroup(GroupNameFromPath(path));
    const int n = m_records.Sources().Append(group);
    m_controls.comboboxSource->Append(path);
    m_records.SetSelectedSource(n);
    m_records.SetSourcePath(n, path);
    // Saving first would be wrong here: the records already name the new source as selected, while
    // the list box still shows the backup folders of the former one, which would be stored under
    // the new source.
    SelectSource(n, false);
    m_view.ShowStatus(SourceAddedMessage(path));
}

void FolderEditing::OnSourceChange(wxCommandEvent&)
{
    int i = m_records.SelectedSource();
    const bool hasEntry = IsValidPosition(*m_controls.comboboxSource, i);
    // Past this check there are two cases left: a valid entry whose path is replaced, or an empty
    // list that gets its first source at position 0.
    if (!m_controls.comboboxSource->IsListEmpty() && !hasEntry)
        return;  // a stored selection that no entry answers to: nothing to change
    const wxString current = hasEntry ? m_controls.comboboxSource->GetString(i) : wxString();
    const wxString path = AskForFolder(&m_window, Tr(texts::SelectSourcePrompt), current, wxDD_DEFAULT_STYLE);
    if (path.empty() || IsListed(*m_controls.comboboxSource, path))
        return;
    wxString message;
    if (hasEntry) {
        // Only the path changes; the source keeps its group, and no new one is made for it.
        m_controls.comboboxSource->SetString(unsigned(i), path);
        message = SourceChangedMessage(current, path);
    } else {
        m_records.Sources().Append(m_records.NewSourceGroup("1"));
        m_controls.comboboxSource->Append(path);
        i = 0;
        message = SourceAddedMessage(path);
    }
    m_view.ShowStatus(message);
    m_records.SetSourcePath(i, path);
    ShowSourceEntry(*m_controls.comboboxSource, i);
}

void FolderEditing::OnSourceDelete(wxCommandEvent&)
{
    if (m_controls.comboboxSource->IsListEmpty())
        return;
    const int i = m_records.SelectedSource();
    if (!IsValidPosition(*m_controls.comboboxSource, i))
        return;
    if (!Confirmed(ConfirmDeleteSource(m_controls.comboboxSource->GetString(i))))
        return;
    // The same index is deleted from the records and the combo box, so the later sources move up
    // by one in both.
    m_records.DeleteSource(i);
    m_controls.comboboxSource->Delete(unsigned(i));
    // The source that moved into the gap is selected next, or the first one if the last was
    // deleted. Of three sources, deleting 1 selects the former 2, now at 1; deleting 2 selects 0.
    const int n = IsValidPosition(*m_controls.comboboxSource, i) ? i : 0;
    m_records.SetSelectedSource(n);
    if (m_controls.comboboxSource->IsListEmpty()) {
        // Nothing is selected any more: the window shows an empty list and the defaults.
        ShowSourceEntry(*m_controls.comboboxSource, wxNOT_FOUND);
        m_controls.listboxBackup->Clear();
        m_options.Load(-1, -1);
        m_view.ShowStatus(wxString());
        return;
    }
    // The list box still shows the deleted source's backup folders, so they must not be saved into
    // the source now selected.
    SelectSource(n, false);
}

void FolderEditing::OnBackupAdd(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (!IsValidPosition(*m_controls.comboboxSource, s))
        return;  // no source to add a backup folder to
    int b = m_records.SelectedBackup(s);
    // A stored selection that fits no entry falls back to 0, which is also a valid place to insert
    // into an empty list.
    if (!IsValidPosition(*m_controls.listboxBackup, b)) {
        if (!m_controls.listboxBackup->IsEmpty())
            m_controls.listboxBackup->SetSelection(0);
        m_records.SetSelectedBackup(s, 0);
        b = 0;
    }
    const wxString defaultPath = m_records.BackupPath({s, b});
    m_view.ShowBackupPath(b, defaultPath);
    const wxString sourcePath = m_records.SourcePath(s);
    m_view.ShowSourcePath(s, sourcePath);
    const wxString path = AskForFolder(&m_window, AddBackupPrompt(sourcePath), defaultPath, wxDD_NEW_DIR_BUTTON);
    if (path.empty() || IsListed(*m_controls.listboxBackup, path))
        return;
    WarnWhenHoldingSource(path, sourcePath);
    // The new folder goes in before the entry at `b`: with A, B, C and b = 1 the list becomes A,
    // new, B, C. The list box takes ownership of the client data, which holds the new entry's
    // group name.
    m_controls.listboxBackup->Insert(path, unsigned(b), new wxStringClientData(m_records.NewBackupGroup(s, GroupNameFromPath(path))));
    // SelectSource reloads the list box from the records, so the new entry would vanish if it were
    // not stored first.
    SaveBackupList(m_records, s, *m_controls.listboxBackup);
    SelectSource(s, false);
    m_view.ShowStatus(BackupAddedMessage(path));
}

void FolderEditing::OnBackupChange(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (!IsValidPosition(*m_controls.comboboxSource, s))
        return;  // no source whose backup folder could change
    int b = m_records.SelectedBackup(s);
    if (!IsValidPosition(*m_controls.listboxBackup, b)) {
        if (!m_controls.listboxBackup->IsEmpty())
            m_controls.listboxBackup->SetSelection(0);
        b = 0;
    }
    const int selected = m_controls.listboxBackup->GetSelection();
    const wxString current = selected == wxNOT_FOUND ? wxString() : m_controls.listboxBackup->GetString(selected);
    const wxString path = AskForFolder(&m_window, ChangeBackupPrompt(m_controls.comboboxSource->GetValue()), current, wxDD_DEFAULT_STYLE);
    if (path.empty() || IsListed(*m_controls.listboxBackup, path))
        return;
    // The warning only informs; the change goes ahead whatever the user thinks of it.
    WarnWhenHoldingSource(path, m_records.SourcePath(s));
    wxString message;
    // Replacing needs a stored backup folder and an entry at `b`. Otherwise the chosen folder is
    // appended with a new group, which is how a source without backup folders gets its first one
    // through this button.
    if (m_records.CountBackupFolders(s) >= 1 && IsValidPosition(*m_controls.listboxBackup, b)) {
        const wxString replaced = m_controls.listboxBackup->GetString(b);
        m_controls.listboxBackup->SetString(unsigned(b), path);
        message = BackupChangedMessage(replaced, path);
    } else {
        AppendFolderItem(*m_controls.listboxBackup, path, m_records.NewBackupGroup(s, "0"));
        message = BackupAddedMessage(path);
    }
    m_view.ShowStatus(message);
    SaveBackupList(m_records, s, *m_controls.listboxBackup);
}

void FolderEditing::OnBackupDelete(wxCommandEvent&)
{
    const int s = m_records.SelectedSource();
    if (m_records.CountBackupFolders(s) == 0)
        return;
    int c = m_records.SelectedBackup(s);
    if (!IsValidPosition(*m_controls.listboxBackup, c))
        return;  // the stored selection names no listed entry
    const wxString path = m_records.BackupPath({s, c});
    m_view.ShowBackupPath(c, path);
    if (!Confirmed(ConfirmDeleteBackup(path)))
        return;
    // The records delete by group name, and that name is read from the list entry, so this has to
    // happen before the entry itself is deleted.
    m_records.DeleteBackupGroup(s, ItemGroupName(*m_controls.listboxBackup, c));
    m_controls.listboxBackup->Delete(unsigned(c));
    // As with sources, the entry that moved up is selected, or the first one when the last was
    // deleted. In an emptied list 0 is stored although no entry answers to it, which the position
    // checks in the other handlers allow for.
    if (!IsValidPosition(*m_controls.listboxBackup, c))
        c = 0;
    m_records.SetSelectedBackup(s, c);
    SelectSource(s, false);
}
