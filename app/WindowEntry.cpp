// The entry of the window module (app/WindowModule.h).
#include "app/BackupApp.h"
#include "app/WindowModule.h"

wxIMPLEMENT_APP_NO_MAIN(BackupApp);

extern "C" __attribute__((visibility("default"))) int BrisvaneWindowMain(int argc, char** argv,
                                                                        WindowOnceStart* onceStart)
{
    wxApp::SetInstance(new BackupApp(onceStart));
    const int status = wxEntry(argc, argv);
    // Once mode ends the process from inside the application: back here, it never started.
    return onceStart ? WindowNotStarted : status;
}
