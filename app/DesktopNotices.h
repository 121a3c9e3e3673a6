// Desktop notifications (org.freedesktop.Notifications) sent without waiting on the desktop:
// the call leaves on the session bus with no answer asked for, so a notification server that
// never answers, or one the bus is still trying to start, holds nothing up. Without a session
// bus nothing is sent.
// Where the server lists "actions" among its capabilities, a warning offers "Show run journal";
// the action is taken only when the server that showed that notification says it was invoked.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GAsyncResult GAsyncResult;
typedef struct _GObject GObject;
typedef struct _GVariant GVariant;

class DesktopNotices {
public:
    // On `bus` (app/SessionBus.h), which may be null: then nothing is sent. `showJournal`: what
    // the warnings' "Show run journal" action does; none is offered when it is empty.
    explicit DesktopNotices(GDBusConnection* bus, std::function<void()> showJournal = {});
    ~DesktopNotices();
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    // A warning: the program's name as the sender, the warning icon, the server's own timeout.
    void SendWarning(const wxString& title, const wxString& body);
    // For a process about to end: waits until what was sent has left for the bus, at most
    // `limit` (a bus that reads nothing must not hold up the end).
    void Flush(std::chrono::milliseconds limit);

private:
    static void OnCapabilities(GObject* bus, GAsyncResult* result, void* self);
    static void OnNotified(GObject* bus, GAsyncResult* result, void* self);
    static void OnActionInvoked(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                const char* signal, GVariant* parameters, void* self);

    GDBusConnection* m_bus = nullptr;
    std::function<void()> m_showJournal;
    GCancellable* m_cancel = nullptr;  // the answers still awaited, cancelled at destruction
    bool m_serverHasActions = false;
    unsigned m_actionSubscription = 0;
    // The recent notifications that offer the action: id and the unique bus name of the server
    // that gave it.
    std::vector<std::pair<unsigned, std::string>> m_offered;
};
