#include "ui/MainFrame.h"

#include "resources/Icons.h"
#include "text/Texts.h"
#include "ui/FolderLists.h"
#include "ui/MainLayout.h"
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
    : m_run(*this),
      // A tick during a run is not counted.
      m_schedule([this] { return IsRunPressed() || IsRunning(); }, [this] { RunBackup(TriggerTimer); })
{
    Create(nullptr, wxID_ANY, title, pos, size, style);
    SetIcon(LoadProgramIcon("A"));
    // The window can grow but never become smaller than at creation.
    const wxSize created = GetSize();
    SetSizeHints(created.GetWidth(), created.GetHeight());
    m_statusBar = new MainStatusBar(this);
    SetStatusBar(m_statusBar);
    m_schedule.Start();
    panelMain = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    LayOutMainControls(*this);
    textctrlClear->Bind(wxEVT_TEXT, &MainFrame::OnDaysTyped, this);
    textctrlVersions->Bind(wxEVT_TEXT, &MainFrame::OnDaysTyped, this);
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

void MainFrame::ListSources()
{
    LoadSourceList(m_records, *comboboxSource);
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
    case OptionControl::KeepVersions: return checkboxVersions;
    default: return nullptr;
    }
}

wxTextCtrl* MainFrame::TextControl(OptionControl control) const
{
    switch (control) {
    case OptionControl::EveryMinutes: return textctrlEvery;
    case OptionControl::ExcludeText: return textctrlExclude;
    case OptionControl::ClearDays: return textctrlClear;
    case OptionControl::VersionDays: return textctrlVersions;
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
