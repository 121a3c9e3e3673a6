#include "app/StatusNotifierItem.h"

#include "app/CallRateLimit.h"
#include "app/DBusMenu.h"
#include "text/ProgramName.h"
#include "app/SniPixmap.h"
#include "app/TrayMenu.h"
#include "app/WindowActivation.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

const char* const kItemPath = "/StatusNotifierItem";
const char* const kMenuPath = "/MenuBar";
const char* const kItemInterface = "org.kde.StatusNotifierItem";
// How long a host may take to read the item after it registered: a busy desktop at login is slow.
constexpr unsigned kHostWaitMilliseconds = 5000;
// Calls the item and its menu take in a second, all peers together: hosts read a few
// properties per change, and a run changes the tooltip a few times a second at most.
constexpr unsigned kCallsPerSecond = 200;

const char* const kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ProvideXdgActivationToken"><arg name="token" type="s" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
    <signal name="XAyatanaNewLabel"><arg name="label" type="s"/><arg name="guide" type="s"/></signal>
  </interface>
</node>)xml";

// The text beside the icon: the run's progress while one goes on, nothing when idle. Hosts
// that show no tooltip (GNOME's AppIndicator extension) show this label in the top bar.
std::string LabelFor(TrayActivity activity, const wxString& tooltip)
{
    constexpr size_t kLongest = 40;  // characters: the top bar has room for little
    if (activity != TrayActivity::Busy)
        return std::string();
    wxString label = tooltip;
    if (label.length() > kLongest)
        label = label.Left(kLongest - 1) + wxString::FromUTF8("\u2026");
    return std::string(label.utf8_str());
}

GVariant* EmptyPixmaps()
{
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// A different name for every item the process makes: a host must not mistake a new item
// (after the watcher came back) for the old one.
std::string NewItemName()
{
    static unsigned made = 0;
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, std::function<void()> showJournal)
    : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))), m_showJournal(std::move(showJournal))
{
    const wxImage idle = ProgramIconImage("A");
    m_width = idle.GetWidth();
    m_height = idle.GetHeight();
    m_idlePixels = ArgbPixels(idle);
    m_busyPixels = ArgbPixels(ProgramIconImage("iconprocessing").Rescale(m_width, m_height));
}

StatusNotifierItem::~StatusNotifierItem()
{
    Unpublish();
    g_object_unref(m_bus);
}

void StatusNotifierItem::Display(const TrayChange& change)
{
    m_tooltip = std::string(Tooltip().utf8_str());
    const std::string label = LabelFor(Activity(), Tooltip());
    const bool labelChanged = label != m_label;
    m_label = label;
    if (change.appears) {
        Publish();
        return;
    }
    // Hosts read the properties again when told.
    if (change.picture)
        Emit("NewIcon");
    if (change.tooltip)
        Emit("NewToolTip");
    if (labelChanged)
        Emit("XAyatanaNewLabel", g_variant_new("(ss)", m_label.c_str(), ""));
}

void StatusNotifierItem::Withdraw()
{
    Unpublish();
}

void StatusNotifierItem::Publish()
{
    static const GDBusInterfaceVTable vtable = {&StatusNotifierItem::OnMethodCall, &StatusNotifierItem::OnGetProperty,
                                                nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
    m_registration = g_dbus_connection_register_object(m_bus, kItemPath, node->interfaces[0], &vtable, this, nullptr,
                                                       nullptr);
    g_dbus_node_info_unref(node);
    if (!m_registration)
        return;
    std::vector<DBusMenu::Item> items;
    for (const TrayMenuEntry& entry : TrayMenuEntries())
        items.push_back({int(entry.choice), std::string(entry.label.utf8_str())});
    m_menu = std::make_unique<DBusMenu>(kMenuPath, items, [this](int id) {
        CarryOut(TrayMenuChoice(id), {[this](TrayCommand command) { Command(command); }, m_showJournal});
    });
    m_callFilter = g_dbus_connection_add_filter(m_bus, &StatusNotifierItem::FilterCalls,
                                                new CallRateLimit(kCallsPerSecond),
                                                [](void* limit) { delete static_cast<CallRateLimit*>(limit); });
    m_cancel = g_cancellable_new();
    m_busName = NewItemName();
    // Asked and given up without waiting (the bus daemon's calls, not g_bus_own_name, whose
    // release waits for the answer): a peer flooding the connection must not hold a close.
    const unsigned doNotQueue = 4;
    g_dbus_connection_call(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "RequestName", g_variant_new("(su)", m_busName.c_str(), doNotQueue), G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, m_cancel, &StatusNotifierItem::OnNameRequested,
                           new NameRequest{this, G_CANCELLABLE(g_object_ref(m_cancel))});
}

void StatusNotifierItem::Unpublish()
{
    if (m_hostWait)
        g_source_remove(m_hostWait);
    m_hostWait = 0;
    if (m_cancel) {
        g_cancellable_cancel(m_cancel);
        g_object_unref(m_cancel);
        m_cancel = nullptr;
    }
    // Giving the name up is what tells the watcher and its hosts that the item is gone.
    if (!m_busName.empty())
        g_dbus_connection_call(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ReleaseName", g_variant_new("(s)", m_busName.c_str()), nullptr,
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    m_menu.reset();
    if (m_callFilter)
        g_dbus_connection_remove_filter(m_bus, m_callFilter);
    m_callFilter = 0;
    if (m_registration)
        g_dbus_connection_unregister_object(m_bus, m_registration);
    m_registration = 0;
    m_busName.clear();
}

void StatusNotifierItem::OnNameRequested(GObject* bus, GAsyncResult* result, void* data)
{
    const std::unique_ptr<NameRequest> request(static_cast<NameRequest*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
    // An answer that arrived before the item was withdrawn still comes after it: the item
    // may be gone by now, or published again under a new name.
    const bool withdrawn = g_cancellable_is_cancelled(request->cancel);
    g_object_unref(request->cancel);
    if (!reply)
        return;
    unsigned answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    const unsigned primaryOwner = 1;
    if (answer == primaryOwner && !withdrawn)
        request->item->Register();
}

GDBusMessage* StatusNotifierItem::FilterCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                              void* limit)
{
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
        return message;
    const char* path = g_dbus_message_get_path(message);
    if (!path || (std::strcmp(path, kItemPath) != 0 && std::strcmp(path, kMenuPath) != 0))
        return message;
    if (static_cast<CallRateLimit*>(limit)->Admit(CallRateLimit::Clock::now()))
        return message;
    g_object_unref(message);
    return nullptr;
}

void StatusNotifierItem::Register()
{
    SendRegistration();
    m_shownCheck.Registered();
    WaitForHost();
}

void StatusNotifierItem::SendRegistration()
{
    // No reply is awaited: a watcher's acceptance does not mean a host shows the item; the
    // host's read of the picture does.
    g_dbus_connection_call(m_bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                           "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierItem",
                           g_variant_new("(s)", m_busName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, m_cancel,
                           nullptr, nullptr);
}

void StatusNotifierItem::WaitForHost()
{
    if (m_hostWait)
        g_source_remove(m_hostWait);
    m_hostWait = g_timeout_add(kHostWaitMilliseconds, &StatusNotifierItem::OnHostWaitEnded, this);
}

gboolean StatusNotifierItem::OnHostWaitEnded(void* self)
{
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->m_hostWait = 0;
    switch (item->m_shownCheck.WaitEnded()) {
    case ItemShownCheck::Action::RegisterAgain:
        item->SendRegistration();
        item->WaitForHost();
        break;
    case ItemShownCheck::Action::GiveUp:
        // A window hidden to an item nobody shows comes back minimised.
        item->Command(TrayCommand::TrayGone);
        break;
    case ItemShownCheck::Action::None:
        break;
    }
    return G_SOURCE_REMOVE;
}

void StatusNotifierItem::Emit(const char* signal, GVariant* parameters)
{
    g_dbus_connection_emit_signal(m_bus, nullptr, kItemPath, kItemInterface, signal, parameters, nullptr);
}

GVariant* StatusNotifierItem::Pixmap() const
{
    const std::vector<unsigned char>& pixels = Activity() == TrayActivity::Busy ? m_busyPixels : m_idlePixels;
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixels.data(), pixels.size(), 1);
    GVariantBuilder pixmaps;
    g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
    g_variant_builder_add(&pixmaps, "(ii@ay)", m_width, m_height, bytes);
    return g_variant_builder_end(&pixmaps);
}

void StatusNotifierItem::OnMethodCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                      GVariant* parameters, GDBusMethodInvocation* invocation, void* self)
{
    auto* item = static_cast<StatusNotifierItem*>(self);
    if (std::strcmp(method, "ProvideXdgActivationToken") == 0) {
        const char* token = nullptr;
        g_variant_get(parameters, "(&s)", &token);
        UseActivationToken(token);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    const bool activate = std::strcmp(method, "Activate") == 0 ||
                          // Hosts without menus ask the item to open its own: the window does.
                          std::strcmp(method, "ContextMenu") == 0;
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (activate)
        item->Command(TrayCommand::Activate);
}

GVariant* StatusNotifierItem::OnGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                            const char* property, GError** error, void* self)
{
    auto* item = static_cast<StatusNotifierItem*>(self);
    const std::string name = property;
    if (name == "Category")
        return g_variant_new_string("ApplicationStatus");
    if (name == "Id")
        return g_variant_new_string("brisvane");
    if (name == "Title")
        return g_variant_new_string(program::Name);
    if (name == "Status")
        return g_variant_new_string("Active");
    if (name == "WindowId")
        return g_variant_new_int32(0);
    if (name == "IconThemePath" || name == "IconName" || name == "OverlayIconName" || name == "AttentionIconName" ||
        name == "AttentionMovieName")
        return g_variant_new_string("");
    if (name == "IconPixmap") {
        item->m_shownCheck.PictureRead();  // a host is showing the item
        return item->Pixmap();
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
        return EmptyPixmaps();
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)ss)", "", EmptyPixmaps(), item->m_tooltip.c_str(), "");
    if (name == "XAyatanaLabel")
        return g_variant_new_string(item->m_label.c_str());
    if (name == "XAyatanaLabelGuide")
        return g_variant_new_string("");
    if (name == "ItemIsMenu")
        return g_variant_new_boolean(FALSE);
    if (name == "Menu")
        return g_variant_new_object_path(kMenuPath);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", property);
    return nullptr;
}
