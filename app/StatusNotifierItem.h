// The tray icon as an org.kde.StatusNotifierItem on the session bus: the item registers with
// org.kde.StatusNotifierWatcher, shows the idle or busy picture (IconPixmap) and the tooltip,
// brings the window back on Activate, and offers a menu (com.canonical.dbusmenu) with
// "Show Brisvane", "Show run journal" and "Exit". Every call and callback runs on the GUI thread's GLib main context.
#pragma once

#include "app/ItemShownCheck.h"
#include "ui/TrayIcon.h"

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DBusMenu;

class StatusNotifierItem : public TrayIcon {
public:
    // `showJournal`: what the menu's "Show run journal" does.
    StatusNotifierItem(GDBusConnection* bus, std::function<void()> showJournal);
    ~StatusNotifierItem() override;

    // Until no host has shown the item after two registrations.
    bool KeepsWindowReachable() const override { return m_shownCheck.MayBeShown(); }

protected:
    void Display(const TrayChange& change) override;
    void Withdraw() override;

private:
    void Publish();
    void Unpublish();
    void Emit(const char* signal, GVariant* parameters = nullptr);
    GVariant* Pixmap() const;

    static void OnMethodCall(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             void* self);
    static GVariant* OnGetProperty(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                   const char* property, GError** error, void* self);
    // The request for the item's bus name and what tells whether the item was withdrawn since.
    struct NameRequest {
        StatusNotifierItem* item;
        GCancellable* cancel;
    };
    static void OnNameRequested(GObject* bus, GAsyncResult* result, void* request);
    // Runs on GDBus's own thread for every message of the connection: drops the calls to the
    // item and its menu beyond what CallRateLimit lets through.
    static GDBusMessage* FilterCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming, void* limit);
    void Register();
    void SendRegistration();
    void WaitForHost();
    static gboolean OnHostWaitEnded(void* self);

    GDBusConnection* m_bus;
    std::function<void()> m_showJournal;
    std::string m_busName;
    unsigned m_registration = 0;
    unsigned m_callFilter = 0;
    GCancellable* m_cancel = nullptr;
    std::unique_ptr<DBusMenu> m_menu;
    std::string m_tooltip;  // UTF-8
    std::string m_label;    // UTF-8, beside the icon where the host shows labels
    ItemShownCheck m_shownCheck;
    unsigned m_hostWait = 0;  // GLib source of the wait for a host to read the item
    std::vector<unsigned char> m_idlePixels;
    std::vector<unsigned char> m_busyPixels;
    int m_width = 0;
    int m_height = 0;
};
