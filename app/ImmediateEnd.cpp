#include "app/ImmediateEnd.h"
#include "platform/Supervisor.h"
#include "runs/RunSession.h"

#include <gtk/gtk.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <cstdio>

#include <unistd.h>

void EndImmediately(int status)
{
    wxLog::FlushActive();
    std::fflush(nullptr);
    // The window manager is told that the windows are going before their owner vanishes:
    // openbox, still busy with a window whose owner ended just after it was mapped, kept the
    // gone window in its list and answered every later window only after a second.
    for (wxWindow* window : wxTopLevelWindows) {
        GtkWidget* widget = window->GetHandle();
        if (GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr)
            gdk_window_withdraw(gdkWindow);
    }
    // A round trip: the display server has every request made so far, the tray icon's removal
    // among them, before the connection drops.
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
    if (RunSession::ThreadsLeftBehind())
        EndLeavingThreadsBehind(status);
    _exit(status);
}
