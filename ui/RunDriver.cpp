// One pass over the backup tasks for one reason: the due tasks are read into a job, a worker
// thread runs it, and the window follows: a 50 ms timer shows the latest progress (at most 20
// updates a second however fast the engine reports), task and run endings arrive as calls on
// the GUI thread. The toggle is pressed for the whole run and
// its release cancels; the option controls are disabled and the minute timer stopped meanwhile.
#include "runs/JobPaths.h"
#include "runs/ProgressModel.h"
#include "runs/TaskResults.h"
#include "settings/SettingsKeys.h"
#include "ui/EngineErrorLog.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

namespace {

// The window shows the progress of a run this often.
constexpr int ProgressIntervalMs = 50;

}  // namespace

void MainFrame::EnableControls(bool enable)
{
    wxWindow* controls[] = {
        checkboxAll, checkboxQuiet, checkboxIgnoreFileTime, checkboxSourceDisabled, checkboxBackupDisabled,
        buttonSourceDelete, buttonSourceAdd, buttonSourceChange, buttonBackupDelete, buttonBackupAdd,
        buttonBackupChange, comboboxSource, listboxBackup, checkboxStart, checkboxExit, checkboxEvery,
        textctrlEvery, checkboxExclude, textctrlExclude, checkboxClear, textctrlClear,
    };
    for (wxWindow* control : controls)
        control->Enable(enable);
}

void MainFrame::OnBackupNowToggled(wxCommandEvent&)
{
    if (!togglebuttonBackupNow->GetValue()) {
        if (IsRunning())
            m_worker->Cancel();
        return;
    }
    if (IsRunning()) {
        // Pressed again while a cancelled run is still ending: runs never nest.
        togglebuttonBackupNow->SetValue(false);
        return;
    }
    RunBackup(TriggerManual);
}

bool MainFrame::RunBackup(RunTrigger trigger)
{
    if (comboboxSource->IsListEmpty() || IsRunning())
        return false;
    m_schedule.Stop();

    const int selectedSource = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    const int selectedBackup = int(m_records.AccessSelectedBackup(selectedSource, false, defaults::IndexBackupFolder));
    SaveCurrentSource(selectedSource, selectedBackup);
    togglebuttonBackupNow->SetValue(true);

    RunRequest request;
    request.trigger = trigger;
    request.elapsedMinutes = m_schedule.Minutes();
    if (trigger == TriggerManual && !checkboxAll->GetValue()) {
        request.onlySource = selectedSource;
        request.onlyBackup = selectedBackup;
    }
    m_plan = PlanRun(m_records, SourceCount(), request);
    if (trigger == TriggerStart && m_plan.HasTasks())
        HideToTray();
    EnableControls(false);

    m_worker->Start(m_plan.job, RunEvents());
    BeginFollowing();
    return true;
}

void MainFrame::AdoptRun(std::unique_ptr<RunWorker> worker, PlannedRun plan)
{
    if (IsRunning() || !worker)
        return;
    m_schedule.Stop();
    m_worker = std::move(worker);
    m_plan = std::move(plan);
    togglebuttonBackupNow->SetValue(true);
    EnableControls(false);
    m_worker->SetEvents(RunEvents());
    BeginFollowing();
}

RunWorker::Events MainFrame::RunEvents()
{
    RunWorker::Events events;
    events.error = [](const engine::EngineError& error) { ReportEngineError(error); };
    events.lastProgress = [this](const engine::Progress& progress) { ShowReport(progress); };
    events.taskFinished = [this](const engine::TaskResult& result) { OnTaskFinished(result); };
    events.runFinished = [this](const engine::RunReport& report) { OnRunFinished(report); };
    return events;
}

void MainFrame::BeginFollowing()
{
    m_progress = std::make_unique<ProgressModel>(m_worker->Job());
    m_shownProgress.clear();
    m_shownGaugeRange = m_shownGaugeValue = -1;
    m_progressTimer.Start(ProgressIntervalMs, wxTIMER_CONTINUOUS);
}

void MainFrame::OnProgressTimer(wxTimerEvent&)
{
    FollowRun();
}

void MainFrame::FollowRun()
{
    if (!IsRunning())
        return;
    // A release of the toggle cancels, also one made without a click event.
    if (!IsRunPressed())
        m_worker->Cancel();
    // Held events: the window is not on the screen yet and shows nothing of the run.
    if (m_worker->EventsHeld())
        return;
    engine::Progress progress;
    if (m_worker->TakeProgress(progress))
        ShowReport(progress);
}

void MainFrame::ShowReport(const engine::Progress& progress)
{
    if (!m_progress)
        return;
    bool shown = false;
    if (m_progress->Apply(progress) && m_progress->Text() != m_shownProgress) {
        m_shownProgress = m_progress->Text();
        ShowProgress(m_shownProgress);
        shown = true;
    }
    // The gauge is set only when it moves: each setting costs a redraw.
    if (m_progress->GaugeRange() != m_shownGaugeRange || m_progress->GaugeValue() != m_shownGaugeValue) {
        m_shownGaugeRange = m_progress->GaugeRange();
        m_shownGaugeValue = m_progress->GaugeValue();
        ShowGauge(m_shownGaugeRange, m_shownGaugeValue);
        shown = true;
    }
    SetBusy(m_progress->Busy());
    if (shown && m_progressShownHook)
        m_progressShownHook();
}

void MainFrame::OnTaskFinished(const engine::TaskResult& result)
{
    if (m_progress)
        m_progress->TaskFinished();
    SetBusy(false);
    m_shownProgress.clear();
    StoreTaskResult(m_records, result, JobSourcePath(m_worker->Job(), result.source));
}

void MainFrame::OnRunFinished(const engine::RunReport& report)
{
    m_lastReport = report;
    // First: what follows can open a message box (a settings read flushes the reports waiting
    // in the log), and the desktop must not wait for someone to answer it.
    NotifyRunEnd(report);
    m_progressTimer.Stop();
    SetBusy(false);
    EnableControls(true);
    if (EndedAtDueSource(m_plan, report))
        SelectSource(int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder)), false);
    togglebuttonBackupNow->SetValue(false);
    UpdateTrayIcon(wxString());
    m_schedule.Start();
    if (m_runEndLoop)
        m_runEndLoop->Exit();
    if (m_close.AwaitsRunEnd())
        CallAfter(&MainFrame::FinishPendingClose);
}

void MainFrame::WaitWhileRunning()
{
    if (!IsRunning())
        return;
    wxGUIEventLoop loop;
    m_runEndLoop = &loop;
    loop.Run();
    m_runEndLoop = nullptr;
}

void MainFrame::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    else
        wxEndBusyCursor();
}
