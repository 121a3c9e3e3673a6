// The program's only top-level window: the layout and the view of its controls. The folder
// lists, the task options, hiding, runs, the schedule and the close sequence each have a class
// of their own that the window holds.
#pragma once

#include "runs/JobBuilder.h"
#include "runs/RunTrigger.h"
#include "runs/RunSession.h"
#include "settings/FolderRecords.h"
#include "settings/FolderView.h"
#include "ui/FolderEditing.h"
#include "ui/MainControls.h"
#include "ui/MinuteSchedule.h"
#include "ui/RunController.h"
#include "ui/TaskOptionsEditing.h"
#include "ui/WindowClosing.h"
#include "ui/WindowHiding.h"

#include <wx/frame.h>

#include <functional>
#include <memory>

class MainStatusBar;
class SettingsStore;
class TrayIcon;

// The controls stay the window's own: tests reach them through a friend of their own.
class MainFrame : public wxFrame, public FolderView, private MainControls, private RunView {
    friend class MainFrameTestPeer;
    friend class WindowClosing;  // releases the toggle and the tray at the close

public:
    // Reads and writes `store`, which must outlive the window.
    MainFrame(SettingsStore& store, const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~MainFrame() override;

    MainStatusBar* StatusBar() const { return m_statusBar; }
    FolderRecords& Records() { return m_records; }
    FolderEditing& Folders() { return m_folders; }
    // The tray icon that UpdateTrayIcon drives (it returns `text`); null leaves the tray alone.
    void SetTrayIcon(TrayIcon* icon) { m_trayIcon = icon; }
    wxString UpdateTrayIcon(const wxString& text);

    // Starts a run for `trigger` on a worker thread; false when there are no sources or no run
    // may start. AdoptRun takes over a run of `plan` started before the window was made (once
    // mode), shown from Runs().Release() on; until then a close already cancels it.
    bool RunBackup(RunTrigger trigger);
    void AdoptRun(std::unique_ptr<RunSession> session, PlannedRun plan);
    bool IsRunning() const { return m_run.IsRunning(); }
    RunController& Runs() { return m_run; }
    MinuteSchedule& Schedule() { return m_schedule; }  // stops for a run

    WindowClosing& Closing() { return m_closing; }
    // Sends the notification of a run nobody watched: a title, a line per task gone wrong.
    using NoticeSender = std::function<void(const wxString& title, const wxString& body)>;
    void SetNoticeSender(NoticeSender send) { m_sendNotice = std::move(send); }

    void HideToTray();  // stores the shown task first
    void RestoreNearCursor() { m_hiding.RestoreNearCursor(); }
    void ShowAgain() { m_hiding.ShowAgain(); }
    int SourceCount() const;  // entries of the source list

private:
    // FolderView and RunView: what the records and a run show in the controls.
    void ShowFlag(OptionControl control, bool value) override;
    void ShowText(OptionControl control, const wxString& text) override;
    void ShowSourcePath(int index, const wxString& path) override;
    void ShowBackupPath(int index, const wxString& path) override;
    void ShowStatus(const wxString& text) override;
    bool IsRunPressed() const override;  // a run is in progress and not cancelled
    void ShowProgress(const wxString& text) override;  // status line and tray tooltip
    void ShowGauge(int range, int value) override;
    void OnTaskFinished(const engine::TaskResult& result) override;
    void OnRunFinished(const engine::RunReport& report) override;
    void FitAllControls();
    void EnableControls(bool enable);
    void OnBackupNowToggled(wxCommandEvent& event);
    // Tells the desktop which tasks went wrong when nobody watched the run (ui/RunEndNotice.cpp).
    void NotifyRunEnd(const engine::RunReport& report);

    SettingsStore& m_store;
    FolderRecords m_records;
    TaskOptionsEditing m_options;
    FolderEditing m_folders;
    WindowHiding m_hiding;
    MainStatusBar* m_statusBar = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    RunController m_run;
    PlannedRun m_plan;  // of the run in progress
    MinuteSchedule m_schedule;
    WindowClosing m_closing;
    NoticeSender m_sendNotice;
};
