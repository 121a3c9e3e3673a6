// A flat menu exported on D-Bus as com.canonical.dbusmenu, the menu a StatusNotifierItem host
// opens for the item. Items have an id (above 0; 0 is the root) and a label; a click on one
// reaches `onClicked` on the GUI thread.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

class DBusMenu {
public:
    struct Item {
        int id;
        std::string label;  // UTF-8, no mnemonic
    };

    DBusMenu(GDBusConnection* bus, std::string path, std::vector<Item> items, std::function<void(int)> onClicked);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    bool Exported() const { return m_registration != 0; }
    const std::string& Path() const { return m_path; }

private:
    static void OnMethodCall(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             void* self);
    static GVariant* OnGetProperty(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                   const char* property, GError** error, void* self);

    // `depth` levels of children: -1 for all, 0 for none.
    GVariant* Layout(int id, int depth, GVariant* propertyNames) const;
    GVariant* ItemProperties(int id, GVariant* propertyNames) const;
    const Item* Find(int id) const;

    GDBusConnection* m_bus;
    std::string m_path;
    std::vector<Item> m_items;
    std::function<void(int)> m_onClicked;
    unsigned m_registration = 0;
    unsigned m_revision = 1;
};
