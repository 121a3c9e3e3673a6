// One pass over the backup tasks for one reason: the due tasks are read into a job that the run
// controller (ui/RunController.h) runs and follows. The toggle is pressed for the whole run and
// its release cancels; the option controls are disabled and the minute timer stopped meanwhile.
#include "runs/JobPaths.h"
#include "runs/TaskResults.h"
#include "ui/EngineErrorLog.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

void MainFrame::EnableControls(bool enable)
{
    wxWindow* controls[] = {
        checkboxAll, checkboxQuiet, checkboxIgnoreFileTime, checkboxSourceDisabled, checkboxBackupDisabled,
        buttonSourceDelete, buttonSourceAdd, buttonSourceChange, buttonBackupDelete, buttonBackupAdd,
        buttonBackupChange, comboboxSource, listboxBackup, checkboxStart, checkboxExit, checkboxEvery,
        textctrlEvery, checkboxExclude, textctrlExclude, checkboxClear, textctrlClear,
        checkboxVersions, textctrlVersions,
    };
    for (wxWindow* control : controls)
        control->Enable(enable);
}

void MainFrame::OnBackupNowToggled(wxCommandEvent&)
{
    if (!togglebuttonBackupNow->GetValue()) {
        if (IsRunning())
            m_run.Cancel();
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
    if (comboboxSource->IsListEmpty() || !m_run.CanStart())
        return false;
    m_schedule.Stop();

    const TaskRef selected = m_records.SelectedTask();
    m_folders.SaveCurrentSource(selected.source, selected.backup);
    togglebuttonBackupNow->SetValue(true);

    RunRequest request;
    request.trigger = trigger;
    request.elapsedMinutes = m_schedule.Minutes();
    if (trigger == TriggerManual && !checkboxAll->GetValue()) {
        request.onlySource = selected.source;
        request.onlyBackup = selected.backup;
    }
    m_plan = PlanRun(m_records, SourceCount(), request);
    if (trigger == TriggerStart && m_plan.HasTasks())
        HideToTray();
    EnableControls(false);

    m_run.Start(m_plan.job, trigger);
    return true;
}

void MainFrame::AdoptRun(std::unique_ptr<RunSession> session, PlannedRun plan)
{
    if (IsRunning() || !session)
        return;
    m_schedule.Stop();
    m_plan = std::move(plan);
    togglebuttonBackupNow->SetValue(true);
    EnableControls(false);
    m_run.Adopt(std::move(session));
}

void MainFrame::OnTaskFinished(const engine::TaskResult& result)
{
    const wxString shown = StoreTaskResult(m_records, result, JobSourcePath(m_run.Job(), result.source));
    if (!shown.empty())
        ShowStatus(shown);
}

void MainFrame::OnRunFinished(const engine::RunReport& report)
{
    // First: what follows can open a message box (a settings read flushes the reports waiting
    // in the log), and the desktop must not wait for someone to answer it.
    NotifyRunEnd(report);
    EnableControls(true);
    if (EndedAtDueSource(m_plan, report))
        m_folders.SelectSource(m_records.SelectedSource(), false);
    togglebuttonBackupNow->SetValue(false);
    UpdateTrayIcon(wxString());
    m_schedule.Start();
    if (m_closing.AwaitsRunEnd())
        CallAfter([this] { m_closing.RunEnded(); });
}
