#include "app/CloseSignals.h"

#include "ui/SessionLog.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <vector>

namespace {

void QueueClose();

// Ends the modal loop of `dialog` as its Cancel button would. GTK's own dialogs (message
// boxes, the folder chooser) run GTK's loop and end through a response; the others through
// wxWidgets' modal loop.
void DismissAsCancelled(wxDialog* dialog)
{
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget && GTK_IS_DIALOG(widget))
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    else if (dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
}

// Keeps the modal dialogs on the stack. A close made while one is open would destroy the
// window under it, and the handler that opened it would go on with a deleted window: the
// dialogs are dismissed first, from the top, and the close follows when the last has gone.
class ModalDialogs : public wxModalDialogHook, public wxTimer {
public:
    bool AnyOpen() const { return !m_open.empty(); }

    void CloseWhenDismissed()
    {
        m_closeWaiting = true;
        DismissTop();
        // A dialog that was not yet in its loop misses the response: ask again until it goes.
        if (!IsRunning())
            Start(RetryMilliseconds);
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_open.push_back(dialog);
        return wxID_NONE;  // the dialog is shown as usual
    }
    void Exit(wxDialog* dialog) override
    {
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if (*it == dialog) {
                m_open.erase(it);
                break;
            }
        }
        if (!m_closeWaiting)
            return;
        if (AnyOpen()) {
            DismissTop();
            return;
        }
        m_closeWaiting = false;
        Stop();
        QueueClose();
    }
    void Notify() override
    {
        if (m_closeWaiting && AnyOpen())
            DismissTop();
        else
            Stop();
    }

private:
    static constexpr int RetryMilliseconds = 250;

    void DismissTop()
    {
        if (AnyOpen())
            DismissAsCancelled(m_open.back());
    }

    std::vector<wxDialog*> m_open;
    bool m_closeWaiting = false;
};

ModalDialogs* g_modalDialogs = nullptr;  // made by InstallCloseSignals, lives as long as the process

void CloseTopWindow()
{
    if (g_modalDialogs && g_modalDialogs->AnyOpen()) {
        g_modalDialogs->CloseWhenDismissed();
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

// wxWidgets handles queued calls (the close among them) and deletes closed windows only when
// GLib's main context has nothing else to do. A peer flooding the tray's D-Bus objects keeps it
// busy at default priority for as long as it likes: from a close signal on, this does that work
// at high priority instead, so the close and the end that follows it cannot be held.
gboolean HandleQueuedWork(gpointer)
{
    static bool handling = false;
    // Once the main loop has ended, the application is being taken apart: nothing to hurry.
    if (handling || !wxTheApp || !wxTheApp->IsMainLoopRunning())
        return G_SOURCE_CONTINUE;
    handling = true;
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    handling = false;
    return G_SOURCE_CONTINUE;
}

// Runs on the GUI thread from whatever loop turns GLib's main context: the event loop, a run's
// wait or a dialog's loop.
gboolean OnCloseSignal(gpointer)
{
    // The exit run's reports would open a new box after the open ones were dismissed.
    if (auto* log = dynamic_cast<SessionLog*>(wxLog::GetActiveTarget()))
        log->ReportOnStderrFromNow();
    static const unsigned queuedWork = g_timeout_add_full(G_PRIORITY_HIGH, 50, &HandleQueuedWork, nullptr, nullptr);
    (void)queuedWork;
    QueueClose();
    return G_SOURCE_CONTINUE;
}

}  // namespace

void InstallCloseSignals()
{
    if (!g_modalDialogs) {
        g_modalDialogs = new ModalDialogs;
        g_modalDialogs->Register();
    }
    // GLib's own signal sources, not wxWidgets' handlers: those were seen to reach the loop
    // only when something else woke it, seconds later or not at all.
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        g_unix_signal_add(signal, &OnCloseSignal, nullptr);
}

void QueueCloseRequest()
{
    QueueClose();
}
