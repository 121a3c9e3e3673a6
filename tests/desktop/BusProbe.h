// The session bus as the tests see it: who owns a name, what the StatusNotifierWatcher holds,
// an item's properties, and calls on an item or its menu. Blocking calls with a time limit.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

class BusProbe {
public:
    BusProbe();  // the bus of $DBUS_SESSION_BUS_ADDRESS
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    bool Connected() const { return m_bus != nullptr; }
    bool HasOwner(const std::string& name) const;
    // The watcher's RegisteredStatusNotifierItems; empty without a watcher.
    std::vector<std::string> RegisteredItems() const;
    bool HostRegistered() const;
    // The bus name of the one item registered, or "" when there is not exactly one.
    std::string OnlyItem() const;

    // A property of the item at `service`, or null. The caller unrefs it.
    GVariant* ItemProperty(const std::string& service, const char* property) const;
    std::string ItemString(const std::string& service, const char* property) const;
    std::string ItemTooltip(const std::string& service) const;  // the ToolTip's title
    std::vector<unsigned char> ItemPixels(const std::string& service) const;  // the first IconPixmap

    // Calls `method` with `parameters` (floating, consumed); false on an error reply.
    bool Call(const std::string& service, const char* path, const char* interface, const char* method,
              GVariant* parameters) const;
    // The error of the last call that failed, "" after one that succeeded.
    const std::string& LastError() const { return m_lastError; }

    // Calls `method` (Activate, ContextMenu ...) of the item at `service` at position 0, 0.
    bool CallItem(const std::string& service, const char* method) const;
    // Clicks the item `id` of the menu of the item at `service`.
    bool ClickMenuItem(const std::string& service, int id) const;

    // From now on counts the signals (NewIcon, NewToolTip ...) that items send.
    void CountItemSignals();
    // How many signals `name` items have sent since CountItemSignals.
    int ItemSignals(const std::string& name);

    // The labels of the menu's items, in order.
    std::vector<std::string> MenuLabels(const std::string& service) const;

private:
    // A property's value (the caller unrefs it), or null on an error reply.
    GVariant* Property(const std::string& service, const char* path, const char* interface,
                       const char* property) const;
    GVariant* WatcherProperty(const char* property) const;
    GVariant* CallForReply(const std::string& service, const char* path, const char* interface, const char* method,
                           GVariant* parameters, const char* replyType) const;

    static void OnItemSignal(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* signal, GVariant* parameters, void* self);

    // Waits until the probe's last call is 10 ms past: the tray's objects drop calls beyond 200
    // a second, as they would a flooding peer's, so the probe asks at most half that often.
    void Pace() const;

    GDBusConnection* m_bus = nullptr;
    mutable std::chrono::steady_clock::time_point m_lastCall{};
    mutable std::string m_lastError;
    unsigned m_itemSignals = 0;
    std::map<std::string, int> m_signalCounts;
};
