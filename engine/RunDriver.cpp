// One pass over the backup tasks for one reason: which tasks are due, one listing per
// source, the toggle as busy flag and cancel switch, the timer stopped meanwhile.
#include "app/Globals.h"
#include "engine/MirrorTask.h"
#include "engine/SourceListing.h"
#include "settings/SettingsKeys.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"
#include "ui/Texts.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

// A manual run takes any task, whatever its schedule settings; TriggerOnce takes those set for
// start, exit or both.
bool IsTaskDue(FolderRecords& r, RunTrigger trigger, int s, int b)
{
    switch (trigger) {
    case TriggerStart:
        return r.AccessWhenStart(s, b, false, false, defaults::WhenStart);
    case TriggerExit:
        return r.AccessWhenExit(s, b, false, false, defaults::WhenExit);
    case TriggerTimer: {
        if (!r.AccessEvery(s, b, false, false, defaults::Every))
            return false;
        // With a period of 15, minute 30 gives 30 % 15 = 0 and the task is due; minute 40 gives 10
        // and it is not.
        const long minutes = r.AccessEveryMinutes(s, b, false, false, defaults::EveryMinutes);
        // A hand-edited period below 1 never comes due on the timer (and never divides by 0).
        return minutes >= 1 && g_elapsedMinutes % minutes == 0;
    }
    case TriggerManual:
        return true;
    case TriggerOnce:
        return r.AccessWhenStart(s, b, false, false, defaults::WhenStart) ||
               r.AccessWhenExit(s, b, false, false, defaults::WhenExit);
    }
    return false;
}

// Counts the runs on the stack for as long as it lives.
class RunDepth {
public:
    // Holds the caller's counter by reference and lowers it in the destructor, so each way out of
    // the run restores it.
    explicit RunDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~RunDepth() { --m_depth; }

private:
    int& m_depth;
};

}  // namespace

// The Backup Now toggle is left out of the list: it has to stay usable during a run, as releasing
// it cancels.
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
        // Pressed again while a cancelled run is still unwinding: runs never nest, since a
        // nested run would replace the masks the outer run's clearing still judges by.
        togglebuttonBackupNow->SetValue(false);
        return;
    }
    RunBackup(TriggerManual);
}

// Depth, timer and toggle are set before the first task and put back after the last; an empty
// source list or a run in progress returns before touching them.
bool MainFrame::RunBackup(RunTrigger trigger)
{
    if (comboboxSource->IsListEmpty() || IsRunning())
        return false;
    RunDepth depth(m_runDepth);
    m_statusBar->minuteTimer.Stop();

    const int selectedSource = int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder));
    const int selectedBackup = int(m_records.AccessSelectedBackup(selectedSource, false, defaults::IndexBackupFolder));
    SaveCurrentSource(selectedSource, selectedBackup);

    // Needed for runs not started by the toggle too, because a released toggle is taken as a
    // cancel. SetValue sends no event, so OnBackupNowToggled is not entered.
    togglebuttonBackupNow->SetValue(true);
    wxTheApp->Yield(false);

    bool result = true;
    // Only a manual run without the All box is limited to the selected task; -1 below stands for
    // all backup folders of a source.
    if (trigger == TriggerManual && !checkboxAll->GetValue()) {
        result = RunSource(TriggerManual, selectedSource, selectedBackup);
    } else {
        for (int i = 0; i < SourceCount(); ++i) {
            result = RunSource(trigger, i, -1);
            // A release still waiting in the event queue has to be handled before the toggle is
            // read, or the next source would start.
            wxTheApp->Yield(false);
            if (!togglebuttonBackupNow->GetValue())
                break;
        }
    }

    if (result)
        SelectSource(int(m_records.AccessSelectedSource(false, defaults::IndexWorkingFolder)), false);

    togglebuttonBackupNow->SetValue(false);
    wxTheApp->Yield(false);
    UpdateTrayIcon(wxString());
    NotifyRunEnd(trigger);
    // -1 keeps the interval the timer had before it was stopped.
    m_statusBar->minuteTimer.Start(-1, wxTIMER_CONTINUOUS);
    if (m_closePending)
        CallAfter(&MainFrame::FinishPendingClose);  // once this run is off the stack
    return result;
}

bool MainFrame::RunSource(RunTrigger trigger, int source, int backup)
{
    FolderRecords& r = m_records;
    if (r.AccessSourceDisabled(source, false, false, defaults::SourceDisabled))
        return false;
    const wxString sourcePath = r.AccessSourcePath(source, false, false, wxString());
    SourceListing listing;  // made at the first due task, shared by the later ones
    bool result = false;

    const int count = r.CountBackupFolders(source);
    // backup = 2 gives the range 2 to 3, a single pass; -1 with three folders gives 0 to 3.
    // Without backup folders the loop does not run, even for a given index.
    const int first = backup >= 0 ? backup : 0;
    const int end = backup >= 0 ? backup + 1 : count;
    for (int m = first; count > 0 && m < end; ++m) {
        if (r.AccessBackupDisabled(source, m, false, false, defaults::BackupDisabled))
            continue;
        result = IsTaskDue(r, trigger, source, m);
        if (!result)
            continue;
        if (trigger == TriggerStart)
            HideToTray();
        // Reached only once a task is due, so a timer pass with nothing due never greys the
        // controls; a break on cancel still reaches EnableControls(true) after the loop.
        EnableControls(false);

        const bool exclude = r.AccessExclude(source, m, false, false, defaults::Exclude);
        r.AccessExcludeText(source, m, false, false, defaults::ExcludeText);
        SetGaugeRange(0);
        SetGaugeValue(0);

        size_t listedCount = listing.Size();
        // A listing that found no files stays empty, so the next due task lists the source again.
        // An empty path is not listed and falls into the zero-count branch.
        if (listing.Empty()) {
            ShowProgress(PreparingSourceMessage(sourcePath));
            if (!sourcePath.empty()) {
                BeginBusy();
                listedCount = ListSourceFolder(sourcePath, listing);
                EndBusy();
            }
        }
        if (listedCount == 0) {
            r.StatusText(source, m, false, true, ErrorOrEmptyMessage(sourcePath));
            const int selected = int(r.AccessSelectedSource(false, defaults::IndexWorkingFolder));
            r.StatusText(selected, int(r.AccessSelectedBackup(selected, false, defaults::IndexBackupFolder)), true,
                         false, wxString());
            TaskEnded(source, m, 0, true);
            continue;
        }

        bool cancelled;
        // wxLogNull silences wxWidgets logging only while it is in scope, hence the call is
        // written out in both branches.
        if (r.AccessQuiet(source, m, false, false, defaults::Quiet)) {
            wxLogNull quiet;
            cancelled = MirrorTask(*this, source, m, sourcePath, listing, listedCount, exclude);
        } else {
            cancelled = MirrorTask(*this, source, m, sourcePath, listing, listedCount, exclude);
        }
        if (cancelled)
            break;
    }
    EnableControls(true);
    return result;
}
