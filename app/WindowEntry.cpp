// The entry of the window module (app/WindowModule.h).
#include "app/BackupApp.h"
#include "app/ShowRequest.h"
#include "app/WindowModule.h"
#include "runs/RunSession.h"

#include <wx/log.h>

#include <cstdio>

#include <unistd.h>

wxIMPLEMENT_APP_NO_MAIN(BackupApp);

extern "C" __attribute__((visibility("default"))) int BrisvaneWindowMain(int argc, char** argv,
                                                                        OnceStart* onceStart)
{
    // Once mode reports on stderr from the start: a toolkit that cannot open the display
    // says so there, where a message box would need the display it could not open.
    if (onceStart)
        delete wxLog::SetActiveTarget(new wxLogStderr);
    // Read before the toolkit starts: GTK takes DESKTOP_STARTUP_ID out of the environment.
    wxApp::SetInstance(new BackupApp(onceStart, LaunchActivationToken()));
    const int status = wxEntry(argc, argv);
    // The settings are written; a run's thread given up on may still wait on a share.
    if (RunSession::ThreadsLeftBehind()) {
        std::fflush(nullptr);
        _exit(status);
    }
    // Once mode ends the process from inside the application: back here, it never started.
    return onceStart ? WindowNotStarted : status;
}
