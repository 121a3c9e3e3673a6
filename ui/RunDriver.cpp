// One pass over the backup tasks for one reason: the due tasks are read into a job, the
// engine runs it while the window shows its progress, the toggle is the busy flag and
// cancel switch, and the timer is stopped meanwhile.
#include "app/Globals.h"
#include "engine/Engine.h"
#include "engine/PathText.h"
#include "runs/JobBuilder.h"
#include "runs/ProgressModel.h"
#include "runs/TaskResults.h"
#include "settings/SettingsKeys.h"
#include "ui/EngineErrorLog.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <chrono>

namespace {

// Counts the runs on the stack for as long as it lives.
class RunDepth {
public:
    explicit RunDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~RunDepth() { --m_depth; }

private:
    int& m_depth;
};

// Events are dispatched at most every this long: a release of the toggle is still seen
// within milliseconds of a report.
constexpr std::chrono::milliseconds DispatchInterval{5};

// Follows a run that the engine makes on the GUI thread: shows its progress, lets the window
// handle events at the engine's reports and turns a release of the toggle into a cancel.
class WindowRunObserver : public engine::RunObserver {
public:
    WindowRunObserver(MainFrame& frame, const engine::RunJob& job, engine::CancelToken& cancel)
        : m_frame(frame), m_job(job), m_model(job), m_cancel(cancel)
    {
    }
    ~WindowRunObserver() override { SetBusy(false); }

    void OnProgress(const engine::Progress& progress) override
    {
        if (m_model.Apply(progress))
            m_frame.ShowProgress(m_model.Text());
        m_frame.ShowGauge(m_model.GaugeRange(), m_model.GaugeValue());
        SetBusy(m_model.Busy());
        DispatchEvents();
    }

    // "No warnings" keeps a task's errors out of message boxes.
    void OnError(const engine::EngineError& error) override
    {
        if (!error.quiet)
            LogEngineError(error);
    }

    void OnTaskFinished(const engine::TaskResult& result) override
    {
        m_model.TaskFinished();
        SetBusy(false);
        StoreTaskResult(m_frame.Records(), result, SourcePath(result.source));
    }

private:
    void DispatchEvents()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastDispatch >= DispatchInterval) {
            wxTheApp->Yield(false);
            m_lastDispatch = std::chrono::steady_clock::now();
        }
        if (!m_frame.IsRunPressed())
            m_cancel.Request();
    }

    void SetBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        if (busy)
            wxBeginBusyCursor(wxHOURGLASS_CURSOR);
        else
            wxEndBusyCursor();
    }

    wxString SourcePath(int source) const
    {
        for (const engine::SourceSpec& s : m_job.sources) {
            if (s.source == source)
                return PathFromBytes(s.sourcePath);
        }
        return wxString();
    }

    MainFrame& m_frame;
    const engine::RunJob& m_job;
    ProgressModel m_model;
    engine::CancelToken& m_cancel;
    bool m_busy = false;
    std::chrono::steady_clock::time_point m_lastDispatch{};
};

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
    if (!togglebuttonBackupNow->GetValue())
        return;  // a release: the run in progress notices by itself
    if (IsRunning()) {
        // Pressed again while a cancelled run is still unwinding: runs never nest.
        togglebuttonBackupNow->SetValue(false);
        return;
    }
    RunBackup(TriggerManual);
}

bool MainFrame::RunBackup(RunTrigger trigger)
{
    if (comboboxSource->IsListEmpty() || IsRunning())
        return false;
    RunDepth depth(m_runDepth);
    m_statusBar->minuteTimer.Stop();

    const int selectedSource = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    const int selectedBackup = int(m_records.AccessSelectedBackup(selectedSource, false, defaults::IndexBackupFolder));
    SaveCurrentSource(selectedSource, selectedBackup);

    togglebuttonBackupNow->SetValue(true);
    wxTheApp->Yield(false);

    RunRequest request;
    request.trigger = trigger;
    request.elapsedMinutes = g_elapsedMinutes;
    if (trigger == TriggerManual && !checkboxAll->GetValue()) {
        request.onlySource = selectedSource;
        request.onlyBackup = selectedBackup;
    }
    const PlannedRun plan = PlanRun(m_records, SourceCount(), request);
    if (plan.HasTasks()) {
        if (trigger == TriggerStart)
            HideToTray();
        EnableControls(false);
    }
    engine::CancelToken cancel;
    engine::RunReport report;
    {
        WindowRunObserver observer(*this, plan.job, cancel);
        report = engine::Run(plan.job, observer, cancel);
    }
    EnableControls(true);

    const bool result = EndedAtDueSource(plan, report);
    if (result)
        SelectSource(int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder)), false);

    togglebuttonBackupNow->SetValue(false);
    wxTheApp->Yield(false);
    UpdateTrayIcon(wxString());
    m_statusBar->minuteTimer.Start(-1, wxTIMER_CONTINUOUS);
    if (m_closePending)
        CallAfter(&MainFrame::FinishPendingClose);  // once this run is off the stack
    return result;
}
