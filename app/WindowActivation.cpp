/*
 * Hands activation tokens to GTK, through the Wayland display and, when a window is given, as that
 * window's startup id.
 */
#include "app/WindowActivation.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

void UseActivationToken(const char* token)
{
    if (!token || !*token)
        return;
#ifdef GDK_WINDOWING_WAYLAND
    // The display hands the token to the compositor at the window's next focus request.
    GdkDisplay* display = gdk_display_get_default();
    // Checked at run time too, since a build with Wayland support can also run on X11.
    if (display && GDK_IS_WAYLAND_DISPLAY(display))
        gdk_wayland_display_set_startup_notification_id(display, token);
#endif
}

void UseActivationToken(wxTopLevelWindow& window, const std::string& token)
{
    if (token.empty())
        return;
    UseActivationToken(token.c_str());
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    // Without a native window yet, only the display receives the token.
    if (widget && GTK_IS_WINDOW(widget))
        gtk_window_set_startup_id(GTK_WINDOW(widget), token.c_str());
}
