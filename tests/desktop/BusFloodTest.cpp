// A peer of the same session that floods the tray item with calls must not keep a close from
// ending the program: the calls are answered on the GUI thread's main context, and a close
// that waited for that context to fall idle would wait for ever.
#include "TrayDesktop.h"

#include <gio/gio.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// Sends `GetAll` to the item's properties without waiting for answers, as fast as the bus
// takes them, from a connection of its own, until stopped (at most five minutes).
class Flood {
public:
    explicit Flood(std::string item) : m_item(std::move(item)), m_thread([this] { Send(); }) {}
    ~Flood()
    {
        m_stop = true;
        m_thread.join();
    }
    long Sent() const { return m_sent; }

private:
    void Send()
    {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        GDBusConnection* bus = address ? g_dbus_connection_new_for_address_sync(
                                             address,
                                             GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                             nullptr, nullptr, &error)
                                       : nullptr;
        g_free(address);
        if (error)
            g_error_free(error);
        if (!bus)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            GDBusMessage* call = g_dbus_message_new_method_call(m_item.c_str(), "/StatusNotifierItem",
                                                                "org.freedesktop.DBus.Properties", "GetAll");
            g_dbus_message_set_body(call, g_variant_new("(s)", "org.kde.StatusNotifierItem"));
            g_dbus_message_set_flags(call, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
            g_dbus_connection_send_message(bus, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
            g_object_unref(call);
            ++m_sent;
        }
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }

    std::string m_item;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_sent{0};
    std::thread m_thread;
};

class BusFloodTest : public TrayDesktop {};

TEST_F(BusFloodTest, ASignalEndsTheProgramWhileAPeerFloodsTheTrayItem)
{
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {}));
    StartHost(TrayHost::XfcePanel);
    auto program = StartProgram();
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty()) << "no item registered with the watcher";
    ASSERT_TRUE(WaitForState(ClientState::Normal));

    Flood flood(item);
    ASSERT_TRUE(PollUntil([&] { return flood.Sent() > 20000; }, kPatience)) << "the flood did not start";
    program->Signal(SIGTERM);
    // A close the flood holds waits as long as the flood lasts, longer than this.
    EXPECT_TRUE(program->WaitForExit(kPatience)) << "the close waited on the flood";
    EXPECT_EQ(program->ExitStatus(), 0);
}

}  // namespace
