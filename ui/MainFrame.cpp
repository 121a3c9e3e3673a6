#include "ui/MainFrame.h"

#include "resources/Icons.h"
#include "text/Texts.h"
#include "ui/FolderLists.h"
#include "ui/MainStatusBar.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CHECKBOX(ID_BACKUP_DISABLED, MainFrame::OnBackupDisabledClicked)
    EVT_BUTTON(ID_SOURCE_DELETE, MainFrame::OnSourceDelete)
    EVT_BUTTON(ID_SOURCE_ADD, MainFrame::OnSourceAdd)
    EVT_BUTTON(ID_SOURCE_CHANGE, MainFrame::OnSourceChange)
    EVT_BUTTON(ID_BACKUP_DELETE, MainFrame::OnBackupDelete)
    EVT_BUTTON(ID_BACKUP_ADD, MainFrame::OnBackupAdd)
    EVT_BUTTON(ID_BACKUP_CHANGE, MainFrame::OnBackupChange)
    EVT_TOGGLEBUTTON(ID_BACKUP_NOW, MainFrame::OnBackupNowToggled)
    EVT_BUTTON(ID_HIDE, MainFrame::OnHide)
    EVT_COMBOBOX(ID_SOURCE_LIST, MainFrame::OnSourceSelected)
    EVT_LISTBOX(ID_BACKUP_LIST, MainFrame::OnBackupSelected)
    EVT_CHECKBOX(ID_WHEN_EXIT, MainFrame::OnWhenExitClicked)
    EVT_CHECKBOX(ID_CLEAR, MainFrame::OnClearClicked)
    EVT_CHECKBOX(ID_QUIET, MainFrame::OnQuietOrIgnoreTimeClicked)
    EVT_CHECKBOX(ID_IGNORE_FILE_TIME, MainFrame::OnQuietOrIgnoreTimeClicked)
    EVT_ICONIZE(MainFrame::OnIconize)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_SIZE(MainFrame::OnFrameSize)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : m_run(*this)
{
    Create(nullptr, wxID_ANY, title, pos, size, style);
    SetIcon(LoadProgramIcon("A"));
    // The window can grow but never become smaller than at creation.
    const wxSize created = GetSize();
    SetSizeHints(created.GetWidth(), created.GetHeight());
    m_statusBar = new MainStatusBar(this);
    SetStatusBar(m_statusBar);
    panelMain = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    CreateControls();
    panelMain->SetAutoLayout(true);
    FitAllControls();
    buttonHide->SetFocus();
    buttonHide->SetDefault();
    panelMain->Layout();
}

MainFrame::~MainFrame()
{
    SetStatusBar(nullptr);
    delete m_statusBar;
}

// GTK's controls are larger than the metrics the 450 x 350 window was drawn for: where the
// controls need more room, the window grows to show them all and cannot be made smaller.
// The window manager's decorations are known only once the window is shown, so this runs
// again on every size change.
void MainFrame::FitAllControls()
{
    // A minimised window is fitted when it comes back. While the window manager minimises a
    // window just after its first showing, the sizes read here never settle: each nested call
    // (SetSize below sends a size event at once) asked for more until the stack overflowed.
    if (!panelMain || !m_statusBar || IsIconized())
        return;
    const wxSize panelNeeds = panelMain->GetSizer()->GetMinSize();
    const wxSize clientNeeds(panelNeeds.GetWidth(), panelNeeds.GetHeight() + m_statusBar->GetSize().GetHeight());
    const wxSize client = GetClientSize() + wxSize(0, m_statusBar->GetSize().GetHeight());
    const wxSize minimum = GetMinSize();
    const wxSize needed = ClientToWindowSize(clientNeeds) - ClientToWindowSize(client) + GetSize();
    const wxSize newMinimum(std::max(minimum.GetWidth(), needed.GetWidth()), std::max(minimum.GetHeight(), needed.GetHeight()));
    if (newMinimum == minimum)
        return;
    SetSizeHints(newMinimum.GetWidth(), newMinimum.GetHeight());
    const wxSize size = GetSize();
    if (size.GetWidth() < newMinimum.GetWidth() || size.GetHeight() < newMinimum.GetHeight())
        SetSize(std::max(size.GetWidth(), newMinimum.GetWidth()), std::max(size.GetHeight(), newMinimum.GetHeight()));
}

void MainFrame::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    FitAllControls();
    NoteFrameExtra();
}

// A folder row: its label, its Disabled box and its Delete, Add and Change buttons, created in
// that (tab) order. The label takes two shares of extra width, each button one.
wxBoxSizer* MainFrame::CreateFolderRow(const FolderRowTexts& t, wxCheckBox*& disabled, wxButton*& remove,
                                       wxButton*& add, wxButton*& change)
{
    wxPanel* p = panelMain;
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
wxTextCtrl* MainFrame::CreateNumberBox(const wxString& value)
{
    auto* box = new wxTextCtrl(panelMain, wxID_ANY, value);
    box->SetInitialSize(box->GetSizeFromTextSize(box->GetTextExtent("0000")));
    return box;
}

// Alignment flags that the sizers ignore (an alignment along the sizer's own direction, or
// one beside wxEXPAND) are left out: the framework rejects them.
void MainFrame::CreateControls()
{
    wxPanel* p = panelMain;
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* sourceRow = CreateFolderRow(
        {texts::SourceFolders, wxID_ANY, ID_SOURCE_DELETE, texts::SourceDelete, ID_SOURCE_ADD, texts::SourceAdd,
         ID_SOURCE_CHANGE, texts::SourceChange},
        checkboxSourceDisabled, buttonSourceDelete, buttonSourceAdd, buttonSourceChange);
    mainSizer->Add(sourceRow, 0, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 5);
    mainSizer->Add(-1, 3, 0, 0, 0);

    comboboxSource = new wxComboBox(p, ID_SOURCE_LIST, wxEmptyString, wxDefaultPosition, wxSize(400, -1), 0,
                                    nullptr, wxCB_READONLY);
    mainSizer->Add(comboboxSource, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    wxBoxSizer* backupRow = CreateFolderRow(
        {texts::BackupFolders, ID_BACKUP_DISABLED, ID_BACKUP_DELETE, texts::BackupDelete, ID_BACKUP_ADD,
         texts::BackupAdd, ID_BACKUP_CHANGE, texts::BackupChange},
        checkboxBackupDisabled, buttonBackupDelete, buttonBackupAdd, buttonBackupChange);
    mainSizer->Add(backupRow, 0, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 5);
    mainSizer->Add(-1, 1, 0, 0, 0);

    // Two entries high in the window's font, 50 pixels at 96 dpi: a fixed height shows one
    // and a half entries where the font is larger.
    const int listHeight = std::max(50, 2 * (p->GetCharHeight() + 6) + 4);
    listboxBackup = new wxListBox(p, ID_BACKUP_LIST, wxDefaultPosition, wxSize(400, listHeight), 0, nullptr, 0);
    mainSizer->Add(listboxBackup, 2, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* middleRow = new wxBoxSizer(wxHORIZONTAL);
    staticboxAuto = new wxStaticBox(p, wxID_ANY, Tr(texts::AutoBackup), wxDefaultPosition, wxDefaultSize,
                                    wxTRANSPARENT_WINDOW);
    auto* autoGroup = new wxStaticBoxSizer(staticboxAuto, wxVERTICAL);
    auto* autoBox = new wxBoxSizer(wxVERTICAL);
    auto* startExitRow = new wxBoxSizer(wxHORIZONTAL);
    checkboxStart = new wxCheckBox(p, wxID_ANY, Tr(texts::WhenStart));
    startExitRow->Add(checkboxStart, 0, 0, 0);
    checkboxExit = new wxCheckBox(p, ID_WHEN_EXIT, Tr(texts::WhenExit));
    startExitRow->Add(checkboxExit, 0, wxLEFT, 5);
    autoBox->Add(startExitRow, 0, wxLEFT | wxTOP, 10);
    auto* everyRow = new wxBoxSizer(wxHORIZONTAL);
    checkboxEvery = new wxCheckBox(p, wxID_ANY, Tr(texts::Every));
    everyRow->Add(checkboxEvery, 0, wxALIGN_CENTER_VERTICAL, 0);
    textctrlEvery = CreateNumberBox("60");
    everyRow->Add(textctrlEvery, 0, wxALIGN_CENTER_VERTICAL, 0);
    everyRow->Add(new wxStaticText(p, wxID_ANY, Tr(texts::Minutes)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    autoBox->Add(everyRow, 0, wxLEFT | wxTOP, 10);
    autoGroup->Add(autoBox, 0, 0, 0);
    middleRow->Add(autoGroup, 0, wxLEFT | wxRIGHT, 5);

    auto* buttonColumn = new wxBoxSizer(wxVERTICAL);
    auto* nowRow = new wxBoxSizer(wxHORIZONTAL);
    checkboxAll = new wxCheckBox(p, wxID_ANY, Tr(texts::All));
    checkboxAll->SetToolTip(Tr(texts::AllTip));
    togglebuttonBackupNow = new wxToggleButton(p, ID_BACKUP_NOW, Tr(texts::BackupNow));
    nowRow->Add(togglebuttonBackupNow, 1, wxEXPAND | wxALL, 0);
    nowRow->Add(checkboxAll, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 7);
    buttonColumn->Add(nowRow, 1, wxEXPAND | wxALL, 1);
    buttonHide = new wxButton(p, ID_HIDE, Tr(texts::Hide));
    buttonColumn->Add(buttonHide, 1, wxEXPAND | wxALL, 1);
    middleRow->Add(buttonColumn, 1, wxEXPAND | wxTOP | wxRIGHT | wxLEFT, 4);
    mainSizer->Add(middleRow, 0, wxEXPAND | wxALL, 5);

    auto* exclusionRow = new wxBoxSizer(wxHORIZONTAL);
    checkboxExclude = new wxCheckBox(p, wxID_ANY, Tr(texts::Exclude));
    exclusionRow->Add(checkboxExclude, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    textctrlExclude = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, -1));
    textctrlExclude->SetToolTip(Tr(texts::ExcludeTip));
    exclusionRow->Add(textctrlExclude, 1, wxEXPAND | wxRIGHT, 5);
    mainSizer->Add(exclusionRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    mainSizer->Add(1, 1, 0, 0, 0);

    auto* clearingRow = new wxBoxSizer(wxHORIZONTAL);
    checkboxClear = new wxCheckBox(p, ID_CLEAR, Tr(texts::Clear));
    clearingRow->Add(checkboxClear, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxLEFT, 0);
    textctrlClear = CreateNumberBox("30");
    textctrlClear->Bind(wxEVT_TEXT, &MainFrame::OnClearDaysTyped, this);
    clearingRow->Add(textctrlClear, 0, wxALIGN_CENTER_VERTICAL, 0);
    clearingRow->Add(new wxStaticText(p, wxID_ANY, Tr(texts::Days)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    checkboxQuiet = new wxCheckBox(p, ID_QUIET, Tr(texts::NoWarnings));
    clearingRow->Add(checkboxQuiet, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    checkboxIgnoreFileTime = new wxCheckBox(p, ID_IGNORE_FILE_TIME, Tr(texts::IgnoreFileTime));
    clearingRow->Add(checkboxIgnoreFileTime, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    // The same margin on the right as the rows above, so its last box never meets the edge.
    mainSizer->Add(clearingRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    p->SetSizer(mainSizer);
}

int MainFrame::SourceCount() const
{
    return int(comboboxSource->GetCount());
}

// ---- FolderView ----

wxCheckBox* MainFrame::FlagControl(OptionControl control) const
{
    switch (control) {
    case OptionControl::SourceDisabled: return checkboxSourceDisabled;
    case OptionControl::BackupDisabled: return checkboxBackupDisabled;
    case OptionControl::WhenStart: return checkboxStart;
    case OptionControl::WhenExit: return checkboxExit;
    case OptionControl::Every: return checkboxEvery;
    case OptionControl::Exclude: return checkboxExclude;
    case OptionControl::Clear: return checkboxClear;
    case OptionControl::Quiet: return checkboxQuiet;
    case OptionControl::IgnoreFileTime: return checkboxIgnoreFileTime;
    default: return nullptr;
    }
}

wxTextCtrl* MainFrame::TextControl(OptionControl control) const
{
    switch (control) {
    case OptionControl::EveryMinutes: return textctrlEvery;
    case OptionControl::ExcludeText: return textctrlExclude;
    case OptionControl::ClearDays: return textctrlClear;
    default: return nullptr;
    }
}

void MainFrame::ShowFlag(OptionControl control, bool value)
{
    if (wxCheckBox* box = FlagControl(control))
        box->SetValue(value);
}

void MainFrame::ShowText(OptionControl control, const wxString& text)
{
    if (wxTextCtrl* edit = TextControl(control))
        edit->ChangeValue(text);
}

void MainFrame::ShowSourcePath(int index, const wxString& path)
{
    if (index < 0 || index >= SourceCount())
        return;
    comboboxSource->SetString(unsigned(index), path);
    ShowSourceEntry(index);
}

// GTK's read-only combo box does not redraw when the text of its selected entry changes:
// the shown text is set as well.
void MainFrame::ShowSourceEntry(int index)
{
    comboboxSource->SetSelection(index);
    comboboxSource->wxTextEntry::ChangeValue(index == wxNOT_FOUND ? wxString()
                                                                  : comboboxSource->GetString(unsigned(index)));
}

void MainFrame::ShowBackupPath(int index, const wxString& path)
{
    if (index < 0 || index >= int(listboxBackup->GetCount()))
        return;
    listboxBackup->SetString(unsigned(index), path);
    listboxBackup->SetSelection(index);
    listboxBackup->SetFirstItem(index);
}

void MainFrame::ShowStatus(const wxString& text)
{
    SetStatusText(text, 0);
}

// ---- What a run shows ----

bool MainFrame::IsRunPressed() const
{
    return togglebuttonBackupNow->GetValue();
}

void MainFrame::ShowProgress(const wxString& text)
{
    SetStatusText(UpdateTrayIcon(text), 0);
}

void MainFrame::ShowGauge(int range, int value)
{
    wxGauge* gauge = m_statusBar->progressGauge;
    gauge->SetRange(std::max(range, 0));
    gauge->SetValue(std::clamp(value, 0, gauge->GetRange()));
}
