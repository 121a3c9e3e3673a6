#include "platform/CloseSignals.h"

#include <wx/app.h>
#include <wx/window.h>

#include <csignal>

namespace {

// Runs on the GUI thread from the event loop (or a run's event dispatch).
void OnCloseSignal(int)
{
    // The close is queued rather than made here: made from the signal handler itself, the
    // process can hang once the window is destroyed.
    wxTheApp->CallAfter([] {
        wxWindow* top = wxTheApp->GetTopWindow();
        if (top && !top->IsBeingDeleted())
            top->Close(true);
    });
    wxWakeUpIdle();
}

}  // namespace

void InstallCloseSignals()
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        wxTheApp->SetSignalHandler(signal, &OnCloseSignal);
}
