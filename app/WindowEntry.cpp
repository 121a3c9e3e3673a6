// The entry of the window module (app/WindowModule.h).
#include "app/BackupApp.h"
#include "app/WindowModule.h"

wxIMPLEMENT_APP_NO_MAIN(BackupApp);

extern "C" __attribute__((visibility("default"))) int BrisvaneWindowMain(int argc, char** argv,
                                                                        WindowOnceStart* onceStart)
{
    wxApp::SetInstance(new BackupApp(onceStart));
    return wxEntry(argc, argv);
}
