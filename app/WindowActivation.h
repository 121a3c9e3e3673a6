// Under Wayland a program may bring its window to the front (and out of minimised) only with
// an activation token from whoever the user clicked: the tray's host or the launcher of a
// second start. Without one the compositor posts "... is ready" instead. Under X11 nothing
// is needed.
#pragma once

// Keeps `token` for the next present of a window (wxTopLevelWindow::Raise); null or empty:
// nothing.
void UseActivationToken(const char* token);
