// A notification server for tests: owns org.freedesktop.Notifications on the session bus and
// appends one line per Notify call to the file named by its argument:
// summary, body (newlines as "\n"), app icon and urgency (-1 without the hint), tab-separated,
// then the actions' keys and labels when there are any.
// With "--silent" before the file it logs the calls but answers none, as a server that hangs.
// With "--actions" it lists "actions" among its capabilities, and on SIGUSR1 says that the
// first action of the last notification was invoked, as a click on its button would.
// Ends on SIGTERM.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kXml = R"xml(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)xml";

std::string g_logPath;
bool g_silent = false;
bool g_actions = false;
unsigned g_lastId = 0;
std::string g_lastAction;  // the first action key of the last notification
GDBusConnection* g_bus = nullptr;

std::string OneLine(const char* text)
{
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            line += "\\n";
        else
            line += *p;
    }
    return line;
}

void OnCall(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, void*)
{
    if (std::strcmp(method, "Notify") == 0) {
        const char* icon = nullptr;
        const char* summary = nullptr;
        const char* body = nullptr;
        GVariant* hints = nullptr;
        const char** actions = nullptr;
        g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", nullptr, nullptr, &icon, &summary, &body, &actions, &hints,
                      nullptr);
        std::string actionFields;
        for (const char** a = actions; *a; ++a)
            actionFields += std::string("\t") + *a;
        g_lastAction = actions[0] ? actions[0] : "";
        g_free(actions);
        int urgency = -1;
        if (GVariant* u = g_variant_lookup_value(hints, "urgency", G_VARIANT_TYPE_BYTE)) {
            urgency = g_variant_get_byte(u);
            g_variant_unref(u);
        }
        g_variant_unref(hints);
        if (FILE* log = std::fopen(g_logPath.c_str(), "a")) {
            std::fprintf(log, "%s\t%s\t%s\t%d%s\n", OneLine(summary).c_str(), OneLine(body).c_str(), icon, urgency,
                         actionFields.c_str());
            std::fclose(log);
        }
        if (g_silent)
            g_object_unref(invocation);  // never answered
        else
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++g_lastId));
    } else if (g_silent) {
        g_object_unref(invocation);
    } else if (std::strcmp(method, "GetCapabilities") == 0) {
        const char* caps[] = {"body", g_actions ? "actions" : nullptr, nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (std::strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

gboolean InvokeLastAction(void*)
{
    g_dbus_connection_emit_signal(g_bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                  "ActionInvoked", g_variant_new("(us)", g_lastId, g_lastAction.c_str()), nullptr);
    g_dbus_connection_flush_sync(g_bus, nullptr, nullptr);
    return G_SOURCE_CONTINUE;
}

gboolean Quit(void* loop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv)
{
    g_silent = argc == 3 && std::strcmp(argv[1], "--silent") == 0;
    g_actions = argc == 3 && std::strcmp(argv[1], "--actions") == 0;
    if (argc != 2 && !g_silent && !g_actions)
        return 2;
    g_logPath = argv[argc - 1];
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    g_bus = bus;
    if (!bus)
        return 1;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
    static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, nullptr,
                                      nullptr, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // The name is taken last: once it has an owner, calls are answered.
    g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
                                 nullptr, nullptr, nullptr);
    g_unix_signal_add(SIGTERM, &Quit, loop);
    g_unix_signal_add(SIGUSR1, &InvokeLastAction, nullptr);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    g_dbus_node_info_unref(node);
    g_object_unref(bus);
    return 0;
}
