// A flat menu exported on the session bus as com.canonical.dbusmenu (through libdbusmenu-glib),
// the menu a StatusNotifierItem host opens for the item. Items have an id (above 0; 0 is the
// root) and a label; a click on one reaches `onClicked` on the GUI thread, from the main loop
// after the host's call has been answered, and never after the menu is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _DbusmenuServer DbusmenuServer;

class DBusMenu {
public:
    struct Item {
        int id;
        std::string label;  // UTF-8, no mnemonic
    };

    // The menu goes on the session bus, the shared connection GLib hands every caller.
    DBusMenu(std::string path, const std::vector<Item>& items, std::function<void(int)> onClicked);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    DbusmenuServer* m_server;
    // What a pending click reaches; reset when the menu goes, so a late click does nothing.
    std::shared_ptr<std::function<void(int)>> m_onClicked;
};
