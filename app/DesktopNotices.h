// Desktop notifications (org.freedesktop.Notifications) sent without waiting on the desktop:
// the call leaves on the session bus with no answer asked for, so a notification server that
// never answers, or one the bus is still trying to start, holds nothing up. Without a session
// bus nothing is sent.
#pragma once

#include <wx/string.h>

#include <chrono>

typedef struct _GDBusConnection GDBusConnection;

class DesktopNotices {
public:
    // On `bus` (app/SessionBus.h), which may be null: then nothing is sent.
    explicit DesktopNotices(GDBusConnection* bus);
    ~DesktopNotices();
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    // A warning: the program's name as the sender, the warning icon, the server's own timeout.
    void SendWarning(const wxString& title, const wxString& body);
    // For a process about to end: waits until what was sent has left for the bus, at most
    // `limit` (a bus that reads nothing must not hold up the end).
    void Flush(std::chrono::milliseconds limit);

private:
    GDBusConnection* m_bus = nullptr;
};
