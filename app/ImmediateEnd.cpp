#include "app/ImmediateEnd.h"

#include <gdk/gdk.h>
#include <wx/log.h>

#include <cstdio>

#include <unistd.h>

void EndImmediately(int status)
{
    wxLog::FlushActive();
    std::fflush(nullptr);
    // A round trip: the display server has taken the window and the tray icon away before the
    // connection drops, not some time after the process has gone.
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
    _exit(status);
}
