// Whether a window could be shown at all: a display server this process can reach.
#pragma once

#include <string>

// True when WAYLAND_DISPLAY or DISPLAY names a display whose socket accepts a connection.
// A remote X display ("host:10.0") counts as reachable unchecked: only the toolkit can tell.
bool DisplayReachable();

// The local X display number of a DISPLAY value (":0", ":1.0", "unix:2"), or -1 when the
// value names none or a remote host.
int LocalXDisplayNumber(const std::string& display);
