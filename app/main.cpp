// Once mode without a usable display, or with --no-window, runs on the console and never
// starts GTK; everything else is the windowed program.
#include "app/BackupApp.h"
#include "cli/ConsoleOnce.h"
#include "cli/OnceArguments.h"
#include "platform/DisplayCheck.h"

wxIMPLEMENT_APP_NO_MAIN(BackupApp);

int main(int argc, char** argv)
{
    const OnceArguments arguments = ReadOnceArguments(argc, argv);
    const bool displayReachable = !arguments.once || arguments.noWindow || DisplayReachable();
    if (RunsOnConsole(arguments, displayReachable))
        return RunOnceOnConsole(argc, argv);

    int onceStatus = -1;  // set by once mode in the window
    wxApp::SetInstance(new BackupApp(arguments.once ? &onceStatus : nullptr));
    const int status = wxEntry(argc, argv);
    return onceStatus >= 0 ? onceStatus : status;
}
