#include "ui/MainLayout.h"

#include "settings/TaskOptions.h"
#include "text/Texts.h"
#include "ui/MainControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>

namespace {

struct FolderRowTexts {
    UiText label;
    int disabledId;
    int removeId;
    UiText remove;
    int addId;
    UiText add;
    int changeId;
    UiText change;
};

// A folder row: its label, its Disabled box and its Delete, Add and Change buttons, created in
// that (tab) order. The label takes two shares of extra width, each button one.
wxBoxSizer* CreateFolderRow(wxPanel* p, const FolderRowTexts& t, wxCheckBox*& disabled, wxButton*& remove,
                            wxButton*& add, wxButton*& change)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(p, wxID_ANY, Tr(t.label), wxDefaultPosition, wxDefaultSize, wxALIGN_BOTTOM), 2,
             wxEXPAND | wxTOP | wxLEFT, 8);
    disabled = new wxCheckBox(p, t.disabledId, Tr(texts::Disabled));
    row->Add(disabled, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    remove = new wxButton(p, t.removeId, Tr(t.remove));
    row->Add(remove, 1, wxEXPAND | wxRIGHT, 5);
    add = new wxButton(p, t.addId, Tr(t.add));
    row->Add(add, 1, wxEXPAND | wxRIGHT, 5);
    change = new wxButton(p, t.changeId, Tr(t.change));
    row->Add(change, 1, wxEXPAND | wxRIGHT, 5);
    return row;
}

// A box for a count of minutes or days, wide enough for four digits in the window's font (a
// fixed pixel width cuts the digits off where the font is larger, at 144 dpi for one).
wxTextCtrl* CreateNumberBox(wxPanel* p, const wxString& value)
{
    auto* box = new wxTextCtrl(p, wxID_ANY, value);
    box->SetInitialSize(box->GetSizeFromTextSize(box->GetTextExtent("0000")));
    return box;
}

// A check box, its number box holding `value` and the unit after it, in one row and that (tab)
// order: every N minutes, clearing after N days, versions kept for N days.
// The number box starts at the option's default, as a task that has not set it reads.
wxBoxSizer* CreateNumberRow(wxPanel* p, int id, const UiText& label, long value, const UiText& unit,
                            wxCheckBox*& box, wxTextCtrl*& number)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    box = new wxCheckBox(p, id, Tr(label));
    row->Add(box, 0, wxALIGN_CENTER_VERTICAL, 0);
    number = CreateNumberBox(p, wxString::Format("%ld", value));
    row->Add(number, 0, wxALIGN_CENTER_VERTICAL, 0);
    row->Add(new wxStaticText(p, wxID_ANY, Tr(unit)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    return row;
}

}  // namespace

// Alignment flags that the sizers ignore (an alignment along the sizer's own direction, or
// one beside wxEXPAND) are left out: the framework rejects them.
void LayOutMainControls(MainControls& c)
{
    wxPanel* p = c.panelMain;
    const TaskOptions defaults;
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* sourceRow = CreateFolderRow(p,
        {texts::SourceFolders, wxID_ANY, ID_SOURCE_DELETE, texts::SourceDelete, ID_SOURCE_ADD, texts::SourceAdd,
         ID_SOURCE_CHANGE, texts::SourceChange},
        c.checkboxSourceDisabled, c.buttonSourceDelete, c.buttonSourceAdd, c.buttonSourceChange);
    mainSizer->Add(sourceRow, 0, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 5);
    mainSizer->Add(-1, 3, 0, 0, 0);

    c.comboboxSource = new wxComboBox(p, ID_SOURCE_LIST, wxEmptyString, wxDefaultPosition, wxSize(400, -1), 0,
                                      nullptr, wxCB_READONLY);
    mainSizer->Add(c.comboboxSource, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxBoxSizer* backupRow = CreateFolderRow(p,
        {texts::BackupFolders, ID_BACKUP_DISABLED, ID_BACKUP_DELETE, texts::BackupDelete, ID_BACKUP_ADD,
         texts::BackupAdd, ID_BACKUP_CHANGE, texts::BackupChange},
        c.checkboxBackupDisabled, c.buttonBackupDelete, c.buttonBackupAdd, c.buttonBackupChange);
    mainSizer->Add(backupRow, 0, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 5);
    mainSizer->Add(-1, 1, 0, 0, 0);

    // Two entries high in the window's font, 50 pixels at 96 dpi: a fixed height shows one
    // and a half entries where the font is larger.
    const int listHeight = std::max(50, 2 * (p->GetCharHeight() + 6) + 4);
    c.listboxBackup = new wxListBox(p, ID_BACKUP_LIST, wxDefaultPosition, wxSize(400, listHeight), 0, nullptr, 0);
    mainSizer->Add(c.listboxBackup, 2, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* middleRow = new wxBoxSizer(wxHORIZONTAL);
    c.staticboxAuto = new wxStaticBox(p, wxID_ANY, Tr(texts::AutoBackup), wxDefaultPosition, wxDefaultSize,
                                    wxTRANSPARENT_WINDOW);
    auto* autoGroup = new wxStaticBoxSizer(c.staticboxAuto, wxVERTICAL);
    auto* autoBox = new wxBoxSizer(wxVERTICAL);
    auto* startExitRow = new wxBoxSizer(wxHORIZONTAL);
    c.checkboxStart = new wxCheckBox(p, wxID_ANY, Tr(texts::WhenStart));
    startExitRow->Add(c.checkboxStart, 0, 0, 0);
    c.checkboxExit = new wxCheckBox(p, ID_WHEN_EXIT, Tr(texts::WhenExit));
    startExitRow->Add(c.checkboxExit, 0, wxLEFT, 5);
    autoBox->Add(startExitRow, 0, wxLEFT | wxTOP, 10);
    wxBoxSizer* everyRow =
        CreateNumberRow(p, wxID_ANY, texts::Every, defaults.everyMinutes, texts::Minutes, c.checkboxEvery, c.textctrlEvery);
    autoBox->Add(everyRow, 0, wxLEFT | wxTOP, 10);
    autoGroup->Add(autoBox, 0, 0, 0);
    middleRow->Add(autoGroup, 0, wxLEFT | wxRIGHT, 5);

    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    auto* nowRow = new wxBoxSizer(wxHORIZONTAL);
    c.checkboxAll = new wxCheckBox(p, wxID_ANY, Tr(texts::All));
    c.checkboxAll->SetToolTip(Tr(texts::AllTip));
    c.togglebuttonBackupNow = new wxToggleButton(p, ID_BACKUP_NOW, Tr(texts::BackupNow));
    nowRow->Add(c.togglebuttonBackupNow, 1, wxEXPAND | wxALL, 0);
    nowRow->Add(c.checkboxAll, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 7);
    buttonColumn->Add(nowRow, 1, wxEXPAND | wxALL, 1);
    c.buttonHide = new wxButton(p, ID_HIDE, Tr(texts::Hide));
    buttonColumn->Add(c.buttonHide, 1, wxEXPAND | wxALL, 1);
    middleRow->Add(buttonColumn, 1, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 4);
    mainSizer->Add(middleRow, 0, wxEXPAND | wxALL, 5);

    auto* exclusionRow = new wxBoxSizer(wxHORIZONTAL);
    c.checkboxExclude = new wxCheckBox(p, wxID_ANY, Tr(texts::Exclude));
    exclusionRow->Add(c.checkboxExclude, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    c.textctrlExclude = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, -1));
    c.textctrlExclude->SetToolTip(Tr(texts::ExcludeTip));
    exclusionRow->Add(c.textctrlExclude, 1, wxEXPAND | wxRIGHT, 5);
    mainSizer->Add(exclusionRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    mainSizer->Add(1, 1, 0, 0, 0);

    wxBoxSizer* clearingRow =
        CreateNumberRow(p, ID_CLEAR, texts::Clear, defaults.clearDays, texts::Days, c.checkboxClear, c.textctrlClear);
    c.checkboxQuiet = new wxCheckBox(p, ID_QUIET, Tr(texts::NoWarnings));
    clearingRow->Add(c.checkboxQuiet, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    c.checkboxIgnoreFileTime = new wxCheckBox(p, ID_IGNORE_FILE_TIME, Tr(texts::IgnoreFileTime));
    clearingRow->Add(c.checkboxIgnoreFileTime, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    // The same margin on the right as the rows above, so its last box never meets the edge.
    mainSizer->Add(clearingRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxBoxSizer* versionsRow = CreateNumberRow(p, wxID_ANY, texts::KeepVersions, defaults.versionDays, texts::VersionDays,
                                              c.checkboxVersions, c.textctrlVersions);
    mainSizer->Add(-1, 3, 0, 0, 0);
    mainSizer->Add(versionsRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    p->SetSizer(mainSizer);
}
