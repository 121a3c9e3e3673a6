// The program's only top-level window. It shows the folder lists and the option controls
// of the selected task, and it is the seam through which the settings records and the
// runs reach the controls.
#pragma once

#include "app/RunNotice.h"
#include "engine/RunView.h"
#include "settings/FolderRecords.h"
#include "settings/FolderView.h"
#include "ui/Texts.h"

#include <wx/frame.h>

class MainStatusBar;
class TrayIcon;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxPanel;
class wxStaticBox;
class wxTextCtrl;
class wxToggleButton;

enum RunTrigger {
    TriggerStart = 1,
    TriggerExit = 2,
    TriggerTimer = 3,
    TriggerManual = 4,
    TriggerOnce = 5,
};

// Control ids that have handlers; all other controls take automatic ids.
enum ControlId {
    ID_BACKUP_DISABLED = 1,
    ID_SOURCE_DELETE = 2,
    ID_SOURCE_ADD = 3,
    ID_SOURCE_CHANGE = 4,
    ID_BACKUP_DELETE = 5,
    ID_BACKUP_ADD = 6,
    ID_BACKUP_CHANGE = 7,
    ID_BACKUP_NOW = 8,
    ID_HIDE = 9,
    ID_SOURCE_LIST = 10,
    ID_BACKUP_LIST = 11,
    ID_WHEN_EXIT = 12,
    ID_CLEAR = 13,
    ID_QUIET = 14,
    ID_IGNORE_FILE_TIME = 15,
};

class MainFrame : public wxFrame, public FolderView, public RunView {
public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~MainFrame() override;

    MainStatusBar* StatusBar() const { return m_statusBar; }
    FolderRecords& Records() override { return m_records; }
    // The tray icon that UpdateTrayIcon drives; null leaves the tray alone.
    void SetTrayIcon(TrayIcon* icon) { m_trayIcon = icon; }
    TrayIcon* GetTrayIcon() const { return m_trayIcon; }

    // Status line and tray (ui/StatusLine.cpp)
    wxString UpdateTrayIcon(const wxString& text);

    // Folder management (ui/FolderManagement.cpp)
    void SelectSource(int index, bool saveCurrentFirst);
    void SaveCurrentSource(int sourceIndex, int backupIndex);

    // Task options (ui/TaskOptions.cpp)
    void LoadTaskOptions(int source, int backup);
    void SaveTaskOptions(int source, int backup);

    // Runs (engine/RunDriver.cpp)
    bool RunBackup(RunTrigger trigger);
    bool RunSource(RunTrigger trigger, int source, int backup);
    void EnableControls(bool enable);
    bool IsRunning() const { return m_runDepth > 0; }

    // Hiding (app/WindowHiding.cpp)
    void HideToTray();
    void RestoreNearCursor();
    // Shows the window, hidden to the tray or not, in its normal state; a window that hiding
    // minimised for want of a tray is restored.
    void ShowAgain();
    // Remembers what the window's frame adds to its client size while it has one.
    void NoteFrameExtra();

    // FolderView
    int SourceCount() const override;
    wxString SourceGroup(int index) const override;
    void ShowFlag(OptionControl control, bool value) override;
    void ShowText(OptionControl control, const wxString& text) override;
    void ShowSourcePath(int index, const wxString& path) override;
    void ShowBackupPath(int index, const wxString& path) override;
    void ShowStatus(const wxString& text) override;

    // RunView
    bool IsRunPressed() const override;
    void DispatchEvents() override;
    void ShowProgress(const wxString& text) override;
    void SetGaugeRange(int range) override;
    void SetGaugeValue(int value) override;
    int GetGaugeRange() const override;
    void BeginBusy() override;
    void EndBusy() override;
    void TaskEnded(int source, int backup, int errors, bool listedNothing) override;

    // Run notices (app/RunEndNotice.cpp): a run that ends while the window is hidden, or in
    // once mode, tells the desktop which tasks went wrong.
    void NotifyRunEnd(RunTrigger trigger);

    // Controls, in creation (tab) order.
    wxPanel* panelMain = nullptr;
    wxCheckBox* checkboxSourceDisabled = nullptr;
    wxButton* buttonSourceDelete = nullptr;
    wxButton* buttonSourceAdd = nullptr;
    wxButton* buttonSourceChange = nullptr;
    wxComboBox* comboboxSource = nullptr;
    wxCheckBox* checkboxBackupDisabled = nullptr;
    wxButton* buttonBackupDelete = nullptr;
    wxButton* buttonBackupAdd = nullptr;
    wxButton* buttonBackupChange = nullptr;
    wxListBox* listboxBackup = nullptr;
    wxStaticBox* staticboxAuto = nullptr;
    wxCheckBox* checkboxStart = nullptr;
    wxCheckBox* checkboxExit = nullptr;
    wxCheckBox* checkboxEvery = nullptr;
    wxTextCtrl* textctrlEvery = nullptr;
    wxCheckBox* checkboxAll = nullptr;
    wxToggleButton* togglebuttonBackupNow = nullptr;
    wxButton* buttonHide = nullptr;
    wxCheckBox* checkboxExclude = nullptr;
    wxTextCtrl* textctrlExclude = nullptr;
    wxCheckBox* checkboxClear = nullptr;
    wxTextCtrl* textctrlClear = nullptr;
    wxCheckBox* checkboxQuiet = nullptr;
    wxCheckBox* checkboxIgnoreFileTime = nullptr;

private:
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
    void CreateControls();
    wxBoxSizer* CreateFolderRow(const FolderRowTexts& rowTexts, wxCheckBox*& disabled, wxButton*& remove,
                                wxButton*& add, wxButton*& change);
    void ShowSourceEntry(int index);
    void FitAllControls();
    void OnFrameSize(wxSizeEvent& event);
    wxCheckBox* FlagControl(OptionControl control) const;
    wxTextCtrl* TextControl(OptionControl control) const;

    // Folder management
    void OnSourceSelected(wxCommandEvent& event);
    void OnSourceAdd(wxCommandEvent& event);
    void OnSourceChange(wxCommandEvent& event);
    void OnSourceDelete(wxCommandEvent& event);
    void OnBackupAdd(wxCommandEvent& event);
    void OnBackupChange(wxCommandEvent& event);
    void OnBackupDelete(wxCommandEvent& event);
    // Task options
    void OnBackupSelected(wxCommandEvent& event);
    void OnBackupDisabledClicked(wxCommandEvent& event);
    void OnWhenExitClicked(wxCommandEvent& event);
    void OnClearClicked(wxCommandEvent& event);
    void OnQuietOrIgnoreTimeClicked(wxCommandEvent& event);
    void StoreClickedTaskFlag(const char* key, bool value);
    // Runs, hiding, closing
    void OnBackupNowToggled(wxCommandEvent& event);
    void OnHide(wxCommandEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnClose(wxCloseEvent& event);

    FolderRecords m_records;
    MainStatusBar* m_statusBar = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    // Closing (app/Shutdown.cpp). A close that arrives from a run's event dispatch only
    // cancels the run; the window is destroyed once the run has unwound.
    void FinishPendingClose();
    void MakeExitRun();
    void FinishClose();

    std::vector<TaskOutcome> m_runOutcomes;  // the tasks of the run in progress that have ended

    wxSize m_frameExtra;  // outer size minus client size, window manager frame included
    bool m_hiddenToTray = false;  // withdrawn by HideToTray and not shown since
    bool m_minimisedToHide = false;  // minimised by HideToTray for want of a tray, not restored since

    int m_runDepth = 0;               // runs on the stack (a Yield inside a run may reach handlers)
    bool m_closing = false;           // a close is being carried out
    bool m_closePending = false;      // a close arrived during a run
    bool m_closeWithExitRun = false;  // ... and still owes the exit run

    wxDECLARE_EVENT_TABLE();
};
