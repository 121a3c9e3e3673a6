#include "app/SessionBus.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

bool SessionBusAnnounced()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &status) == 0 &&
           S_ISSOCK(status.st_mode);
}

// What the connection's start and the wait for it share; both run on the waiting thread.
struct Connecting {
    GDBusConnection* bus = nullptr;
    bool finished = false;
    bool late = false;
};

void Connected(GObject*, GAsyncResult* result, void* data)
{
    auto* connecting = static_cast<Connecting*>(data);
    connecting->bus = g_bus_get_finish(result, nullptr);
    connecting->finished = true;
}

gboolean TooLate(void* data)
{
    static_cast<Connecting*>(data)->late = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

GDBusConnection* SessionBusOrNull(std::chrono::milliseconds limit)
{
    if (!SessionBusAnnounced())
        return nullptr;
    // The answer is awaited on a context of its own: nothing else of the program runs meanwhile.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Connecting connecting;
    GCancellable* cancel = g_cancellable_new();
    g_bus_get(G_BUS_TYPE_SESSION, cancel, &Connected, &connecting);
    GSource* timer = g_timeout_source_new(guint(limit.count()));
    g_source_set_callback(timer, &TooLate, &connecting, nullptr);
    g_source_attach(timer, context);
    while (!connecting.finished && !connecting.late)
        g_main_context_iteration(context, TRUE);
    // A cancelled start ends at once, with an error; its callback still comes, here.
    g_cancellable_cancel(cancel);
    while (!connecting.finished)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_object_unref(cancel);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return connecting.bus;
}
