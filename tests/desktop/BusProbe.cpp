/*
 * Turns questions about the tray into blocking D-Bus calls and hands the answers back as plain
 * strings, booleans and byte vectors. Method calls pass through CallForReply, which paces them,
 * limits their duration and records their error; Property builds on it, and the watcher and item
 * readers build on Property. A null reply travels up that chain and becomes an empty result, false
 * or a marker text. Signals take another path: CountItemSignals has to come first, then
 * OnItemSignal counts them while ItemSignals runs the main context.
 */
#include "BusProbe.h"

#include <thread>

namespace {

// A service that never answers yields an error and a null reply after this time, not a hanging
// test.
const int kTimeoutMs = 5000;

}  // namespace

BusProbe::BusProbe()
{
    // This is the process-wide shared connection, so the destructor only drops a reference. It
    // stays null when the bus cannot be reached, which CallForReply and CountItemSignals check.
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

BusProbe::~BusProbe()
{
    // Unsubscribed first, because the subscription holds `this` as its user data.
    if (m_itemSignals)
        g_dbus_connection_signal_unsubscribe(m_bus, m_itemSignals);
    if (m_bus)
        g_object_unref(m_bus);
}

void BusProbe::CountItemSignals()
{
    if (!m_bus || m_itemSignals)
        return;
    m_itemSignals = g_dbus_connection_signal_subscribe(m_bus, nullptr, "org.kde.StatusNotifierItem", nullptr,
                                                       "/StatusNotifierItem", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &BusProbe::OnItemSignal, this, nullptr);
}

void BusProbe::OnItemSignal(GDBusConnection*, const char*, const char*, const char*, const char* signal, GVariant*,
                            void* self)
{
    ++static_cast<BusProbe*>(self)->m_signalCounts[signal];
}

int BusProbe::ItemSignals(const std::string& name)
{
    // Signals wait in this thread's main context until it is run.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // Only signals that have already arrived are counted, since the loop above does not block; a
    // test waiting for one has to ask again. A name not seen yet gives 0.
    return m_signalCounts[name];
}

void BusProbe::Pace() const
{
    // A call 3 ms after the last one sleeps for 7 ms; one made after more than 10 ms goes ahead at
    // once, as does the first, whose m_lastCall is the clock's epoch.
    const auto next = m_lastCall + std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
    m_lastCall = std::chrono::steady_clock::now();
}

GVariant* BusProbe::CallForReply(const std::string& service, const char* path, const char* interface,
                                 const char* method, GVariant* parameters, const char* replyType) const
{
    if (!m_bus) {
        // The call would have consumed the floating `parameters`; sinking and releasing them here
        // keeps that promise to the caller without a bus.
        if (parameters)
            g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    Pace();
    GError* error = nullptr;
    // A reply whose type differs from `replyType` counts as an error too, so callers can unpack a
    // non-null reply without checking its outer type. The flag keeps a mere question from
    // launching the service it asks about.
    GVariant* reply =
        g_dbus_connection_call_sync(m_bus, service.c_str(), path, interface, method, parameters,
                                    replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                    kTimeoutMs, nullptr, &error);
    m_lastError = error ? error->message : "";
    if (error)
        g_error_free(error);
    return reply;
}

bool BusProbe::Call(const std::string& service, const char* path, const char* interface, const char* method,
                    GVariant* parameters) const
{
    GVariant* reply = CallForReply(service, path, interface, method, parameters, nullptr);
    if (reply)
        g_variant_unref(reply);
    return reply != nullptr;
}

bool BusProbe::HasOwner(const std::string& name) const
{
    GVariant* reply = CallForReply("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", g_variant_new("(s)", name.c_str()), "(b)");
    bool owned = false;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

GVariant* BusProbe::Property(const std::string& service, const char* path, const char* interface,
                             const char* property) const
{
    GVariant* reply = CallForReply(service, path, "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", interface, property), "(v)");
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    // The unboxed value carries its own reference, so it outlives the reply released next.
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

GVariant* BusProbe::WatcherProperty(const char* property) const
{
    return Property("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                    property);
}

std::vector<std::string> BusProbe::RegisteredItems() const
{
    std::vector<std::string> items;
    GVariant* value = WatcherProperty("RegisteredStatusNotifierItems");
    if (!value)
        return items;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        const char** names = g_variant_get_strv(value, nullptr);
        for (const char** n = names; *n; ++n)
            items.emplace_back(*n);
        // Only the array is freed: the strings belong to `value`, which is why they were copied
        // first.
        g_free(names);
    }
    g_variant_unref(value);
    return items;
}

bool BusProbe::HostRegistered() const
{
    GVariant* value = WatcherProperty("IsStatusNotifierHostRegistered");
    if (!value)
        return false;
    const bool registered = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    return registered;
}

std::string BusProbe::OnlyItem() const
{
    const std::vector<std::string> items = RegisteredItems();
    if (items.size() != 1)
        return "";
    // Watchers list "name" or "name/path".
    return items[0].substr(0, items[0].find('/'));
}

GVariant* BusProbe::ItemProperty(const std::string& service, const char* property) const
{
    return Property(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", property);
}

// The bracketed markers keep a missing property and a wrong type apart from an empty string.
std::string BusProbe::ItemString(const std::string& service, const char* property) const
{
    GVariant* value = ItemProperty(service, property);
    if (!value)
        return "<none>";
    std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ||
                               g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                           ? g_variant_get_string(value, nullptr)
                           : "<not a string>";
    g_variant_unref(value);
    return text;
}

std::string BusProbe::ItemTooltip(const std::string& service) const
{
    GVariant* value = ItemProperty(service, "ToolTip");
    if (!value)
        return "<none>";
    std::string title = "<wrong type>";
    if (g_variant_is_of_type(value, G_VARIANT_TYPE("(sa(iiay)ss)"))) {
        const char* text = nullptr;
        // The fields are icon name, pictures, title and description. `&s` borrows the title from
        // `value`, so it is copied before the release.
        g_variant_get(value, "(&s@a(iiay)&s&s)", nullptr, nullptr, &text, nullptr);
        title = text;
    }
    g_variant_unref(value);
    return title;
}

std::vector<unsigned char> BusProbe::ItemPixels(const std::string& service) const
{
    std::vector<unsigned char> pixels;
    GVariant* value = ItemProperty(service, "IconPixmap");
    if (!value)
        return pixels;
    // Each picture is width, height and bytes, so child 2 holds the pixels. The count is checked
    // first because an empty list has no child 0.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE("a(iiay)")) && g_variant_n_children(value) > 0) {
        GVariant* first = g_variant_get_child_value(value, 0);
        GVariant* bytes = g_variant_get_child_value(first, 2);
        gsize size = 0;
        const auto* data = static_cast<const unsigned char*>(g_variant_get_fixed_array(bytes, &size, 1));
        pixels.assign(data, data + size);
        g_variant_unref(bytes);
        g_variant_unref(first);
    }
    g_variant_unref(value);
    return pixels;
}

bool BusProbe::CallItem(const std::string& service, const char* method) const
{
    return Call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", method, g_variant_new("(ii)", 0, 0));
}

bool BusProbe::ClickMenuItem(const std::string& service, int id) const
{
    GVariant* path = ItemProperty(service, "Menu");
    if (!path)
        return false;
    const std::string menu = g_variant_get_string(path, nullptr);
    g_variant_unref(path);
    // True means that the service answered the event without an error, not that the menu's action
    // has finished.
    return Call(service, menu.c_str(), "com.canonical.dbusmenu", "Event",
                g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
}

std::vector<std::string> BusProbe::MenuLabels(const std::string& service) const
{
    std::vector<std::string> labels;
    GVariant* menuPath = ItemProperty(service, "Menu");
    if (!menuPath)
        return labels;
    const std::string path = g_variant_get_string(menuPath, nullptr);
    g_variant_unref(menuPath);
    // Parent 0 is the root, depth -1 asks for all levels and the empty name list for all
    // properties. The reply is a revision followed by the layout: id, properties, children.
    GVariant* reply = CallForReply(service, path.c_str(), "com.canonical.dbusmenu", "GetLayout",
                                   g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), "(u(ia{sv}av))");
    if (!reply)
        return labels;
    GVariant* layout = g_variant_get_child_value(reply, 1);
    GVariant* children = g_variant_get_child_value(layout, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        GVariant* boxed = g_variant_get_child_value(children, i);
        GVariant* item = g_variant_get_variant(boxed);
        GVariant* properties = g_variant_get_child_value(item, 1);
        // An entry without a label, such as a separator, keeps its place in the list under this
        // text.
        const char* label = "<no label>";
        g_variant_lookup(properties, "label", "&s", &label);
        labels.emplace_back(label);
        g_variant_unref(properties);
        g_variant_unref(item);
        g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(layout);
    g_variant_unref(reply);
    return labels;
}
