// The notification's "Show run journal" action as the program's notices handle it, in this
// process with the action injected: taken when the server that showed the notification says it
// was invoked, and not when another peer on the bus says so.
#include "app/DesktopNotices.h"

#include "BusProbe.h"
#include "ChildProcess.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <csignal>

namespace {

constexpr std::chrono::seconds kPatience{60};

void DrainMainContext()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A call answered by `service`: what `service` sent to `bus` before answering it has arrived,
// and is dispatched by the next DrainMainContext.
void RoundTrip(GDBusConnection* bus, const char* service, const char* path, const char* method)
{
    GVariant* reply = g_dbus_connection_call_sync(bus, service, path, service, method, nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);
}

void DaemonRoundTrip(GDBusConnection* bus)
{
    RoundTrip(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "GetId");
}

void ServerRoundTrip(GDBusConnection* bus)
{
    RoundTrip(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "GetServerInformation");
}

void IgnoreSignal(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*, void*) {}

TEST(NotificationActionTest, OnlyTheServerThatShowedTheNotificationOpensTheJournal)
{
    ScratchDir work;
    const std::string log(work / "notifications.log");
    pid_t server = Spawn({BRISVANE_FAKE_NOTIFICATION_SERVER, "--actions", log}, "");
    BusProbe probe;
    ASSERT_TRUE(PollUntil([&] { return probe.HasOwner("org.freedesktop.Notifications"); }, kPatience));

    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    // Another part of the program listening to every ActionInvoked on the shared connection
    // lets any peer's signal reach the connection.
    const unsigned broad = g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.Notifications",
                                                              "ActionInvoked", nullptr, nullptr,
                                                              G_DBUS_SIGNAL_FLAGS_NONE, &IgnoreSignal, nullptr, nullptr);
    int opened = 0;
    {
        DesktopNotices notices(bus, [&] { ++opened; });
        ServerRoundTrip(bus);  // the server's capabilities, asked first, are in
        DrainMainContext();
        notices.SendWarning("title", "body");
        ASSERT_TRUE(PollUntil([&] {
            DrainMainContext();
            return wxFileExists(wxString::FromUTF8(log)) &&
                   ReadFile(wxString::FromUTF8(log)).find("\tshow-run-journal\t") != std::string::npos;
        }, kPatience)) << "the notification came without the action";
        ServerRoundTrip(bus);  // the answer naming the notification is in
        DrainMainContext();

        // A peer of its own claims the click on notification 1 (the server's first).
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GDBusConnection* peer = g_dbus_connection_new_for_address_sync(
            address, GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        ASSERT_NE(peer, nullptr);
        g_dbus_connection_emit_signal(peer, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      "ActionInvoked", g_variant_new("(us)", 1u, "show-run-journal"), nullptr);
        DaemonRoundTrip(peer);  // the daemon has routed the claim
        DaemonRoundTrip(bus);   // and it has reached this connection
        DrainMainContext();
        g_object_unref(peer);
        EXPECT_EQ(opened, 0) << "another peer's claim opened the journal";

        ASSERT_EQ(kill(server, SIGUSR1), 0);
        EXPECT_TRUE(PollUntil([&] {
            DrainMainContext();
            return opened == 1;
        }, kPatience)) << "the server's click did not open the journal";
    }
    g_dbus_connection_signal_unsubscribe(bus, broad);
    g_object_unref(bus);
    Stop(server);
}

}  // namespace
