#include "platform/CloseSignals.h"

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <csignal>

namespace {

void QueueClose();

// Counts the modal dialogs on the stack. A close made while one is open would destroy the
// window under it, and the handler that opened the dialog would go on with a deleted window.
class ModalDialogCount : public wxModalDialogHook {
public:
    bool AnyOpen() const { return m_open > 0; }
    void CloseWhenAnswered() { m_closeWaiting = true; }

protected:
    int Enter(wxDialog*) override
    {
        ++m_open;
        return wxID_NONE;  // the dialog is shown as usual
    }
    void Exit(wxDialog*) override
    {
        if (--m_open > 0 || !m_closeWaiting)
            return;
        m_closeWaiting = false;
        QueueClose();
    }

private:
    int m_open = 0;
    bool m_closeWaiting = false;
};

ModalDialogCount g_modalDialogs;

void CloseTopWindow()
{
    if (g_modalDialogs.AnyOpen()) {
        g_modalDialogs.CloseWhenAnswered();
        return;
    }
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top && !top->IsBeingDeleted())
        top->Close(true);
}

// Queued rather than made at once: made from the signal handler itself, the process can
// hang once the window is destroyed; and a dialog may open before the queued call runs.
void QueueClose()
{
    wxTheApp->CallAfter(&CloseTopWindow);
    wxWakeUpIdle();
}

// Runs on the GUI thread from the event loop (or a run's event dispatch).
void OnCloseSignal(int)
{
    QueueClose();
}

}  // namespace

void InstallCloseSignals()
{
    g_modalDialogs.Register();
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        wxTheApp->SetSignalHandler(signal, &OnCloseSignal);
}

void QueueCloseRequest()
{
    QueueClose();
}
