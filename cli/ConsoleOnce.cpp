#include "cli/ConsoleOnce.h"

#include "cli/InstanceCheck.h"
#include "cli/OnceStart.h"
#include "platform/Supervisor.h"
#include "runs/ConsoleReport.h"
#include "text/JournalTexts.h"
#include "text/ProgramName.h"
#include "text/Texts.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>


namespace {

// Follows the run on this thread until it ends; a close signal cancels it, and a run that then
// does not end within a few seconds (a share that does not answer) is given up on.
OnceStatus FollowOnConsole(OnceStart& start)
{
    ConsoleReport console(start.plan.job, stdout, stderr, TerminalColumns(2));
    engine::RunReport report;
    RunSession::Events events;
    events.error = [&console](const engine::EngineError& error) { console.ShowError(error); };
    events.lastProgress = [&console](const engine::Progress& progress) { console.ShowProgress(progress); };
    events.taskFinished = [&console](const engine::TaskResult& result) { console.ShowTaskEnd(result); };
    events.runFinished = [&report](const engine::RunReport& ended) { report = ended; };
    events.fileEvent = [&console](const engine::FileEvent& event) { console.ShowFileEvent(event); };
    if (start.plan.job.dryRun)
        WriteLine(stdout, Tr(texts::DryRunHeading));
    start.session->SetEvents(std::move(events));
    FollowToEnd(
        *start.session, [&console](const engine::Progress& progress) { console.ShowProgress(progress); },
        [] { return CancelOnSignals::Received() != 0; });
    console.ShowRunEnd(report);
    return OnceStatusOf(report);
}

}  // namespace

int RunOnceOnConsole(int argc, char** argv, const OnceOptions& options)
{
    wxApp::SetInstance(new wxAppConsole);
    wxInitializer framework(argc, argv);
    if (!framework.IsOk())
        return OnceFailed;
    wxTheApp->SetVendorName(program::Vendor);
    wxTheApp->SetAppName(program::Name);
    // The framework's own reports (a settings file it cannot read) go to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    OnceStart start = StartOnce(instance_roles::ConsoleRun, options);
    if (start.endsWith) {
        if (!start.nothingToRun.empty())
            WriteLine(stderr, start.nothingToRun);
        return *start.endsWith;
    }
    const OnceStatus status = FollowOnConsole(start);
    // The thread of a run given up on may still wait on a file operation: the process ends
    // without taking down anything it uses.
    if (start.session->Abandoned())
        EndLeavingThreadsBehind(status);
    return status;
}
