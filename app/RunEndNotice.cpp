// The desktop notification at the end of a run nobody watched.
#include "app/RunNotice.h"
#include "settings/SettingsKeys.h"
#include "ui/MainFrame.h"

// Adds one outcome to m_runOutcomes, which NotifyRunEnd later turns into a single notice for the
// whole run.
void MainFrame::TaskEnded(int source, int backup, int errors, bool listedNothing)
{
    TaskOutcome outcome;
    outcome.backupPath = m_records.AccessBackupPath(source, backup, false, false, wxString());
    outcome.errors = errors;
    outcome.listedNothing = listedNothing;
    outcome.quiet = m_records.AccessQuiet(source, backup, false, false, defaults::Quiet);
    m_runOutcomes.push_back(outcome);
}

void MainFrame::NotifyRunEnd(RunTrigger trigger)
{
    std::vector<TaskOutcome> outcomes;
    // Empties the member before the early return, so the outcomes of a watched run do not turn up
    // in the next run's notice.
    outcomes.swap(m_runOutcomes);
    const bool unwatched = trigger == TriggerOnce || !IsShown() || IsIconized() || m_minimisedToHide;
    if (!unwatched)
        return;
    if (const std::optional<wxString> text = RunNoticeText(outcomes))
        ShowRunNotice(*text);
}
