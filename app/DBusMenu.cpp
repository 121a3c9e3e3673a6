#include "app/DBusMenu.h"

#include <cstring>

namespace {

const char* const kMenuXml = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// Whether `name` is asked for: an empty list asks for every property.
bool Wanted(GVariant* propertyNames, const char* name)
{
    if (!propertyNames || g_variant_n_children(propertyNames) == 0)
        return true;
    for (gsize i = 0; i < g_variant_n_children(propertyNames); ++i) {
        const char* asked = nullptr;
        g_variant_get_child(propertyNames, i, "&s", &asked);
        if (std::strcmp(asked, name) == 0)
            return true;
    }
    return false;
}

void AddIfWanted(GVariantBuilder& properties, GVariant* propertyNames, const char* name, GVariant* value)
{
    if (Wanted(propertyNames, name))
        g_variant_builder_add(&properties, "{sv}", name, value);
    else
        g_variant_unref(g_variant_ref_sink(value));
}

GVariant* EmptyIntArray()
{
    return g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
}

}  // namespace

DBusMenu::DBusMenu(GDBusConnection* bus, std::string path, std::vector<Item> items,
                   std::function<void(int)> onClicked)
    : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))),
      m_path(std::move(path)),
      m_items(std::move(items)),
      m_onClicked(std::move(onClicked))
{
    static const GDBusInterfaceVTable vtable = {&DBusMenu::OnMethodCall, &DBusMenu::OnGetProperty, nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kMenuXml, nullptr);
    m_registration =
        g_dbus_connection_register_object(m_bus, m_path.c_str(), node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
}

DBusMenu::~DBusMenu()
{
    if (m_registration)
        g_dbus_connection_unregister_object(m_bus, m_registration);
    g_object_unref(m_bus);
}

const DBusMenu::Item* DBusMenu::Find(int id) const
{
    for (const Item& item : m_items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

GVariant* DBusMenu::ItemProperties(int id, GVariant* propertyNames) const
{
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    if (id == 0) {
        AddIfWanted(properties, propertyNames, "children-display", g_variant_new_string("submenu"));
    } else if (const Item* item = Find(id)) {
        AddIfWanted(properties, propertyNames, "label", g_variant_new_string(item->label.c_str()));
        AddIfWanted(properties, propertyNames, "enabled", g_variant_new_boolean(TRUE));
        AddIfWanted(properties, propertyNames, "visible", g_variant_new_boolean(TRUE));
    }
    return g_variant_builder_end(&properties);
}

GVariant* DBusMenu::Layout(int id, int depth, GVariant* propertyNames) const
{
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    if (id == 0 && depth != 0) {
        for (const Item& item : m_items)
            g_variant_builder_add(&children, "v", Layout(item.id, depth - 1, propertyNames));
    }
    return g_variant_new("(i@a{sv}av)", id, ItemProperties(id, propertyNames), &children);
}

void DBusMenu::OnMethodCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                            GVariant* parameters, GDBusMethodInvocation* invocation, void* self)
{
    auto* menu = static_cast<DBusMenu*>(self);
    if (std::strcmp(method, "GetLayout") == 0) {
        int parent = 0;
        int depth = 0;
        GVariant* names = nullptr;
        g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
        if (parent != 0 && !menu->Find(parent)) {
            g_variant_unref(names);
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                       "no such menu item");
            return;
        }
        GVariant* layout = menu->Layout(parent, depth, names);
        g_variant_unref(names);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u@(ia{sv}av))", menu->m_revision, layout));
    } else if (std::strcmp(method, "GetGroupProperties") == 0) {
        GVariant* ids = nullptr;
        GVariant* names = nullptr;
        g_variant_get(parameters, "(@ai@as)", &ids, &names);
        GVariantBuilder result;
        g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
        auto add = [&](int id) { g_variant_builder_add(&result, "(i@a{sv})", id, menu->ItemProperties(id, names)); };
        if (g_variant_n_children(ids) == 0) {
            add(0);
            for (const Item& item : menu->m_items)
                add(item.id);
        } else {
            for (gsize i = 0; i < g_variant_n_children(ids); ++i) {
                int id = 0;
                g_variant_get_child(ids, i, "i", &id);
                if (id == 0 || menu->Find(id))
                    add(id);
            }
        }
        g_variant_unref(ids);
        g_variant_unref(names);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &result));
    } else if (std::strcmp(method, "GetProperty") == 0) {
        int id = 0;
        const char* name = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &name);
        GVariant* all = menu->ItemProperties(id, nullptr);
        GVariant* value = g_variant_lookup_value(all, name, nullptr);
        g_variant_unref(g_variant_ref_sink(all));
        if (!value) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.InvalidArgs",
                                                       "no such property");
            return;
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
        g_variant_unref(value);
    } else if (std::strcmp(method, "Event") == 0 || std::strcmp(method, "EventGroup") == 0) {
        // Collected first and acted on after the reply: a click may close the window.
        std::vector<int> clicked;
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        auto take = [&](int id, const char* event) {
            if (!menu->Find(id))
                g_variant_builder_add(&errors, "i", id);
            else if (std::strcmp(event, "clicked") == 0)
                clicked.push_back(id);
        };
        if (std::strcmp(method, "Event") == 0) {
            int id = 0;
            const char* event = nullptr;
            g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
            take(id, event);
            g_variant_builder_clear(&errors);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            GVariantIter* events = nullptr;
            g_variant_get(parameters, "(a(isvu))", &events);
            int id = 0;
            const char* event = nullptr;
            while (g_variant_iter_loop(events, "(i&svu)", &id, &event, nullptr, nullptr))
                take(id, event);
            g_variant_iter_free(events);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
        }
        for (int id : clicked)
            menu->m_onClicked(id);
    } else if (std::strcmp(method, "AboutToShow") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (std::strcmp(method, "AboutToShowGroup") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", EmptyIntArray(), EmptyIntArray()));
    } else {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
}

GVariant* DBusMenu::OnGetProperty(GDBusConnection*, const char*, const char*, const char*, const char* property,
                                  GError** error, void*)
{
    if (std::strcmp(property, "Version") == 0)
        return g_variant_new_uint32(3);
    if (std::strcmp(property, "TextDirection") == 0)
        return g_variant_new_string("ltr");
    if (std::strcmp(property, "Status") == 0)
        return g_variant_new_string("normal");
    if (std::strcmp(property, "IconThemePath") == 0)
        return g_variant_new_strv(nullptr, 0);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", property);
    return nullptr;
}
