// The session bus for the tray and the notifications, asked for without waiting for ever.
#pragma once

#include <chrono>

typedef struct _GDBusConnection GDBusConnection;

// How long the start waits for the session bus to answer: a local bus answers in milliseconds.
inline constexpr std::chrono::milliseconds kSessionBusPatience{2000};

// The process's connection to the session bus, the one GTK and the menu library use too (the
// caller unrefs its reference), or null, with nothing logged, when there is none or it has not
// answered within `limit`: a bus socket that accepts and never answers must not keep the window
// from coming up. Only a bus the session announces (DBUS_SESSION_BUS_ADDRESS, or the bus socket
// in XDG_RUNTIME_DIR) is taken: GLib would otherwise start one through dbus-launch, a fork of
// this process that leaves a daemon behind, and a bus that starts with the program has no tray
// on it.
GDBusConnection* SessionBusOrNull(std::chrono::milliseconds limit = kSessionBusPatience);
