// The entry of the window module (app/WindowModule.h).
#include "app/BackupApp.h"
#include "app/WindowModule.h"

wxIMPLEMENT_APP_NO_MAIN(BackupApp);

extern "C" __attribute__((visibility("default"))) int BrisvaneWindowMain(int argc, char** argv,
                                                                        WindowOnceStart* onceStart)
{
    int onceStatus = -1;  // set by once mode in the window
    wxApp::SetInstance(new BackupApp(onceStart ? &onceStatus : nullptr, onceStart));
    const int status = wxEntry(argc, argv);
    return onceStatus >= 0 ? onceStatus : status;
}
