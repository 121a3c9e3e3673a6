// The program's only top-level window. It shows the folder lists and the option controls
// of the selected task, and it is the seam through which the settings records and the
// runs reach the controls.
#pragma once

#include "runs/JobBuilder.h"
#include "runs/RunTrigger.h"
#include "runs/RunSession.h"
#include "settings/FolderRecords.h"
#include "settings/FolderView.h"
#include "text/Texts.h"
#include "ui/CloseSequence.h"
#include "ui/MainControls.h"
#include "ui/MinuteSchedule.h"
#include "ui/RunController.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class MainStatusBar;
class TrayIcon;
class wxCheckBox;
class wxTextCtrl;

// The controls stay the window's own: tests reach them through a friend of their own.
class MainFrame : public wxFrame, public FolderView, private MainControls, private RunView {
    friend class MainFrameTestPeer;

public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~MainFrame() override;

    MainStatusBar* StatusBar() const { return m_statusBar; }
    FolderRecords& Records() { return m_records; }
    // The tray icon that UpdateTrayIcon drives; null leaves the tray alone.
    void SetTrayIcon(TrayIcon* icon) { m_trayIcon = icon; }

    // Status line and tray (ui/StatusLine.cpp)
    wxString UpdateTrayIcon(const wxString& text);

    // Folder management (ui/FolderManagement.cpp)
    void SelectSource(int index, bool saveCurrentFirst);
    void SaveCurrentSource(int sourceIndex, int backupIndex);

    // Task options (ui/TaskOptions.cpp)
    void LoadTaskOptions(int source, int backup);
    void SaveTaskOptions(int source, int backup);

    // Runs (ui/RunDriver.cpp). A run works on a worker thread; the run controller follows it.
    // Starts a run for `trigger`; false when there are no sources or no run may start.
    bool RunBackup(RunTrigger trigger);
    // Takes over a run of `plan` started before the window was made (once mode): the window
    // shows it from Runs().Release() on, once it is on the screen. Until then a close already
    // cancels it.
    void AdoptRun(std::unique_ptr<RunSession> session, PlannedRun plan);
    void EnableControls(bool enable);
    // A run has started and its end has not been handled yet.
    bool IsRunning() const { return m_run.IsRunning(); }
    RunController& Runs() { return m_run; }

    // The minute timer and counter, which stop for a run.
    MinuteSchedule& Schedule() { return m_schedule; }

    // Closing (ui/Closing.cpp)
    // Once mode: the program ends after its one run, so a close only cancels that run.
    void SetUnattended(bool unattended) { m_unattended = unattended; }
    // Sends the notification at the end of a run nobody watched: a title and one line per task
    // that went wrong. Without one, the end of a run tells nothing.
    using NoticeSender = std::function<void(const wxString& title, const wxString& body)>;
    void SetNoticeSender(NoticeSender send) { m_sendNotice = std::move(send); }
    // Called by the close just before the window is destroyed.
    void SetBeforeDestroy(std::function<void()> call) { m_beforeDestroy = std::move(call); }

    // Hiding (ui/WindowHiding.cpp)
    void HideToTray();
    void RestoreNearCursor();
    // Shows the window, hidden to the tray or not, in its normal state; a window that hiding
    // minimised for want of a tray is restored.
    void ShowAgain();

    // Fills the source list with the listed sources of the records, none selected.
    void ListSources();
    // The entries of the source list, one for each listed source of the records.
    int SourceCount() const;

private:
    // FolderView
    void ShowFlag(OptionControl control, bool value) override;
    void ShowText(OptionControl control, const wxString& text) override;
    void ShowSourcePath(int index, const wxString& path) override;
    void ShowBackupPath(int index, const wxString& path) override;
    void ShowStatus(const wxString& text) override;
    // The Backup Now toggle is pressed: a run is in progress and not cancelled.
    bool IsRunPressed() const override;
    // Shows a progress text on the status line (and as the tray tooltip).
    void ShowProgress(const wxString& text) override;
    void ShowGauge(int range, int value) override;
    // Remembers what the window's frame adds to its client size while it has one.
    void NoteFrameExtra();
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
    void StoreClickedTaskFlag(bool TaskOptions::*flag, bool value);
    void OnDaysTyped(wxCommandEvent& event);
    // Marks each days box whose entry is no number of days.
    void MarkDaysEntries();
    // Runs, hiding, closing
    void OnBackupNowToggled(wxCommandEvent& event);
    void OnHide(wxCommandEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnClose(wxCloseEvent& event);

    FolderRecords m_records;
    MainStatusBar* m_statusBar = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    // Closing (ui/Closing.cpp): the window feeds the close sequence and carries out its answers.
    void FinishPendingClose();
    void CarryOutClose(CloseAction action);
    void FinishClose();
    void ReportUnsavedSettings();

    // What a run's endings mean for the window (ui/RunDriver.cpp)
    void OnTaskFinished(const engine::TaskResult& result) override;
    void OnRunFinished(const engine::RunReport& report) override;
    // Tells the desktop which tasks went wrong when nobody watched the run (ui/RunEndNotice.cpp).
    void NotifyRunEnd(const engine::RunReport& report);

    wxSize m_frameExtra;  // outer size minus client size, window manager frame included
    bool m_hiddenToTray = false;  // withdrawn by HideToTray and not shown since
    bool m_minimisedToHide = false;  // minimised by HideToTray for want of a tray, not restored since

    RunController m_run;
    PlannedRun m_plan;  // of the run in progress
    MinuteSchedule m_schedule;

    CloseSequence m_close;
    bool m_unattended = false;  // once mode: nobody watches the window
    std::function<void()> m_beforeDestroy;
    NoticeSender m_sendNotice;

    wxDECLARE_EVENT_TABLE();
};
