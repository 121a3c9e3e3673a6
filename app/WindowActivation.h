// Under Wayland a program may bring its window to the front (and out of minimised) only with
// an activation token from whoever the user clicked: the tray's host or the launcher of a
// second start. Without one the compositor posts "... is ready" instead. Under X11 nothing
// is needed.
#pragma once

#include <string>

class wxTopLevelWindow;

// Keeps `token` for the next present of a window (wxTopLevelWindow::Raise); null or empty:
// nothing.
void UseActivationToken(const char* token);

// Hands `token` (a second start's activation token or startup id) to GTK for `window`, before
// the window is presented: under Wayland as above, under X11 as the window's startup id, whose
// time lets the window manager raise it and which ends the launcher's busy cursor.
void UseActivationToken(wxTopLevelWindow& window, const std::string& token);
