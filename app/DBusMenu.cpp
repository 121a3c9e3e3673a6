/*
 * Builds the menu once, in the constructor, as a root with one child per item, and turns an
 * activation into a later call from the main loop. The menu owns the handler through a shared
 * pointer, while signal connections and waiting clicks hold weak ones. OnActivated queues the
 * click, and the idle source calls the handler only if the menu still exists by then.
 */
#include "app/DBusMenu.h"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

namespace {

struct PendingClick {
    std::weak_ptr<std::function<void(int)>> onClicked;
    int id;
};

// A click may close the window and take the menu with it: it is acted on from the main loop,
// outside the library's own handler.
void OnActivated(DbusmenuMenuitem* item, guint, gpointer onClicked)
{
    // Copies the weak pointer and the id, because the item and the connection's data may be gone
    // when the idle source runs.
    auto* click = new PendingClick{*static_cast<std::weak_ptr<std::function<void(int)>>*>(onClicked),
                                   dbusmenu_menuitem_get_id(item)};
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto* pending = static_cast<PendingClick*>(data);
            // The locked pointer keeps the function alive while it runs, even if the call deletes
            // the menu.
            if (auto handler = pending->onClicked.lock())
                (*handler)(pending->id);
            return G_SOURCE_REMOVE;
        },
        click, [](gpointer data) { delete static_cast<PendingClick*>(data); });
}

}  // namespace

DBusMenu::DBusMenu(std::string path, const std::vector<Item>& items, std::function<void(int)> onClicked)
    : m_path(std::move(path)),
      m_server(dbusmenu_server_new(m_path.c_str())),
      m_onClicked(std::make_shared<std::function<void(int)>>(std::move(onClicked)))
{
    DbusmenuMenuitem* root = dbusmenu_menuitem_new_with_id(0);
    dbusmenu_menuitem_property_set(root, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY, DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
    for (const Item& entry : items) {
        DbusmenuMenuitem* item = dbusmenu_menuitem_new_with_id(entry.id);
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
        g_signal_connect_data(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(OnActivated),
                              new std::weak_ptr<std::function<void(int)>>(m_onClicked),
                              [](gpointer data, GClosure*) {
                                  delete static_cast<std::weak_ptr<std::function<void(int)>>*>(data);
                              },
                              GConnectFlags(0));
        dbusmenu_menuitem_child_append(root, item);
        // The root holds its own reference to the child, so the one from creation is given up.
        g_object_unref(item);
    }
    dbusmenu_server_set_root(m_server, root);
    g_object_unref(root);
}

DBusMenu::~DBusMenu()
{
    m_onClicked.reset();
    // The server takes its object off the bus when it goes.
    g_object_unref(m_server);
}
