// The entry of the window module (app/WindowModule.h).
#include "app/BackupApp.h"
#include "app/ShowRequest.h"
#include "app/WindowModule.h"
#include "cli/InstanceCheck.h"
#include "cli/OnceStart.h"
#include "cli/ProgramArguments.h"
#include "platform/Supervisor.h"
#include "runs/RunSession.h"
#include "text/Language.h"

#include <wx/log.h>

#include <memory>


wxIMPLEMENT_APP_NO_MAIN(BackupApp);

extern "C" __attribute__((visibility("default"))) int BrisvaneWindowMain(int argc, char** argv, int once)
{
    // The module's own copy of the texts speaks the user's language too.
    SetUiLanguage(DetectUiLanguage());
    // Once mode starts its run before the toolkit is even set up, and the window takes it over.
    std::unique_ptr<OnceStart> onceStart;
    if (once) {
        const ProgramArguments arguments = ReadProgramArguments(argc, argv);
        onceStart = std::make_unique<OnceStart>(StartOnce(instance_roles::Window, OnceOptions{arguments.dryRun, arguments.task}));
        if (onceStart->endsWith == OnceAlreadyRunning)
            return OnceAlreadyRunning;
    }
    // Once mode reports on stderr from the start: a toolkit that cannot open the display
    // says so there, where a message box would need the display it could not open.
    if (onceStart)
        delete wxLog::SetActiveTarget(new wxLogStderr);
    // Read before the toolkit starts: GTK takes DESKTOP_STARTUP_ID out of the environment.
    wxApp::SetInstance(new BackupApp(onceStart.get(), LaunchActivationToken()));
    const int status = wxEntry(argc, argv);
    // The settings are written; a run's thread given up on may still wait on a share.
    if (RunSession::ThreadsLeftBehind())
        EndLeavingThreadsBehind(status);
    // Once mode ends the process from inside the application: back here, it never started
    // (its run is cancelled, its lock and settings let go, before the console takes over).
    return onceStart ? WindowNotStarted : status;
}
