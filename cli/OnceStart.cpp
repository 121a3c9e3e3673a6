/*
 * Prepares a once run and returns early, with endsWith set, at the first thing that rules it out:
 * a lock held elsewhere, no settings file, an unknown task or an empty plan. The lock is tried
 * before the settings are opened, so a second instance reads none. A start that passes these
 * checks gets a session and, last, the signal handling bound to that session's cancel token.
 */
#include "cli/OnceStart.h"

#include "base/PathBytes.h"
#include "cli/InstanceCheck.h"
#include "platform/Priority.h"
#include "runs/ConsoleReport.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "text/JournalTexts.h"
#include "text/Language.h"
#include "text/Texts.h"

#include <wx/filefn.h>

OnceStart::OnceStart() = default;
OnceStart::OnceStart(OnceStart&&) noexcept = default;
OnceStart& OnceStart::operator=(OnceStart&&) noexcept = default;

OnceStart::~OnceStart()
{
    // The signal handler holds a pointer to the token the session handed out, so it must let go
    // before the session ends.
    signals.reset();
    session.reset();
}

OnceStart StartOnce(const char* role, const OnceOptions& options)
{
    SetIdlePriority();
    SetUiLanguage(DetectUiLanguage());
    OnceStart start;
    start.lock = TakeInstanceLock(role);
    if (start.lock->GetState() == InstanceLock::State::HeldByAnother) {
        WriteLine(stderr, Tr(texts::AlreadyRunning));
        start.endsWith = OnceAlreadyRunning;
        return start;
    }
    const wxString workingFolder = wxGetCwd();
    // Asked before the store is opened, so that opening cannot influence the answer.
    const bool hadSettingsFile = wxFileExists(keys::FileName);
    start.settings.reset(OpenSettingsFile());
    start.settings->DisableAutoSave();
    // What reading a damaged file found and mended, told once; nothing is written back.
    ReportSettingsProblems(*start.settings);
    if (!hadSettingsFile) {
        start.endsWith = OnceNothingToRun;
        start.nothingToRun = NoSettingsFileMessage(workingFolder);
        return start;
    }
    if (options.task && !HasBackupFolder(*start.settings, *options.task)) {
        start.endsWith = OnceNothingToRun;
        start.nothingToRun = UnknownTaskMessage(PathFromBytes(*options.task));
        return start;
    }
    start.plan = PlanOnceRun(*start.settings, options.task);
    start.plan.job.dryRun = options.dryRun;
    if (!start.plan.HasTasks()) {
        start.endsWith = OnceNothingToRun;
        start.nothingToRun = NoOnceTasksMessage(workingFolder);
        return start;
    }
    start.session = std::make_unique<RunSession>();
    // The events are empty at first; the front end that follows the run sets its own.
    start.session->Start(start.plan.job, RunSession::Events(), TriggerOnce);
    start.signals = std::make_unique<CancelOnSignals>(start.session->Cancellation());
    return start;
}
