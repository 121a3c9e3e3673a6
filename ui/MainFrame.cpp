#include "ui/MainFrame.h"

#include "resources/Icons.h"
#include "settings/SettingsStore.h"
#include "text/Texts.h"
#include "ui/FolderLists.h"
#include "ui/MainLayout.h"
#include "ui/MainStatusBar.h"
#include "ui/TrayIcon.h"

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

MainFrame::MainFrame(SettingsStore& store, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : m_store(store),
      m_records(store),
      m_options(*this, *this, m_records, *this),
      m_folders(*this, *this, m_records, *this, m_options),
      m_hiding(*this),
      m_run(*this),
      // A tick during a run is not counted.
      m_schedule([this] { return IsRunPressed() || IsRunning(); }, [this] { RunBackup(TriggerTimer); }),
      m_closing(*this, store)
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
    Bind(wxEVT_TOGGLEBUTTON, &MainFrame::OnBackupNowToggled, this, ID_BACKUP_NOW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { HideToTray(); }, ID_HIDE);
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        if (event.IsIconized())
            HideToTray();
        else
            m_hiding.RestoredFromWindowList();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitAllControls();
        m_hiding.NoteFrameExtra();
    });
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

void MainFrame::HideToTray()
{
    if (!IsRunPressed()) {
        const TaskRef selected = m_records.SelectedTask();
        m_folders.SaveCurrentSource(selected.source, selected.backup);
    }
    UpdateTrayIcon(wxString());
    m_hiding.Hide(m_trayIcon && m_trayIcon->KeepsWindowReachable());
}

int MainFrame::SourceCount() const
{
    return int(comboboxSource->GetCount());
}

// ---- FolderView ----

namespace {

wxCheckBox* FlagControl(const MainControls& c, OptionControl control)
{
    switch (control) {
    case OptionControl::SourceDisabled: return c.checkboxSourceDisabled;
    case OptionControl::BackupDisabled: return c.checkboxBackupDisabled;
    case OptionControl::WhenStart: return c.checkboxStart;
    case OptionControl::WhenExit: return c.checkboxExit;
    case OptionControl::Every: return c.checkboxEvery;
    case OptionControl::Exclude: return c.checkboxExclude;
    case OptionControl::Clear: return c.checkboxClear;
    case OptionControl::Quiet: return c.checkboxQuiet;
    case OptionControl::IgnoreFileTime: return c.checkboxIgnoreFileTime;
    case OptionControl::KeepVersions: return c.checkboxVersions;
    default: return nullptr;
    }
}

wxTextCtrl* TextControl(const MainControls& c, OptionControl control)
{
    switch (control) {
    case OptionControl::EveryMinutes: return c.textctrlEvery;
    case OptionControl::ExcludeText: return c.textctrlExclude;
    case OptionControl::ClearDays: return c.textctrlClear;
    case OptionControl::VersionDays: return c.textctrlVersions;
    default: return nullptr;
    }
}

}  // namespace

void MainFrame::ShowFlag(OptionControl control, bool value)
{
    if (wxCheckBox* box = FlagControl(*this, control))
        box->SetValue(value);
}

void MainFrame::ShowText(OptionControl control, const wxString& text)
{
    if (wxTextCtrl* edit = TextControl(*this, control))
        edit->ChangeValue(text);
}

void MainFrame::ShowSourcePath(int index, const wxString& path)
{
    if (index < 0 || index >= SourceCount())
        return;
    comboboxSource->SetString(unsigned(index), path);
    ShowSourceEntry(*comboboxSource, index);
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
