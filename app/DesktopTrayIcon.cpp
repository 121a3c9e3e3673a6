/*
 * Ties the adaptive icon to the real desktop: the watch reports which trays exist, DesktopChanged
 * chooses a kind, and MakeTrayIcon builds it.
 */
#include "app/DesktopTrayIcon.h"

#include "app/DesktopTrayWatch.h"
#include "app/MinimiseTrayIcon.h"
#include "app/StatusNotifierItem.h"
#include "app/XEmbedTrayIcon.h"

namespace {

std::unique_ptr<TrayIcon> MakeTrayIcon(TrayKind kind, GDBusConnection* bus, const std::function<void()>& showJournal)
{
    switch (kind) {
    case TrayKind::StatusNotifier:
        return std::make_unique<StatusNotifierItem>(bus, showJournal);
    case TrayKind::XEmbed:
        return std::make_unique<XEmbedTrayIcon>();
    case TrayKind::Minimise:
        break;
    }
    return std::make_unique<MinimiseTrayIcon>();
}

}  // namespace

// The base gets its factory before m_bus and m_showJournal are set. That works because the lambda
// reads them through `this` when called, first from DesktopChanged in the body below.
DesktopTrayIcon::DesktopTrayIcon(GDBusConnection* bus, std::function<void()> showJournal)
    : AdaptiveTrayIcon([this](TrayKind kind) { return MakeTrayIcon(kind, m_bus, m_showJournal); }),
      m_bus(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr),
      m_showJournal(std::move(showJournal))
{
    m_watch = std::make_unique<DesktopTrayWatch>(m_bus, [this](const DesktopTrays& trays) { DesktopChanged(trays); });
    DesktopChanged(m_watch->Current());
}

DesktopTrayIcon::~DesktopTrayIcon()
{
    // The watch goes first, so its callback cannot reach an object that is being taken apart.
    m_watch.reset();
    if (m_bus) {
        // What the icon last sent (giving its name up) leaves before a process that ends at once.
        g_dbus_connection_flush_sync(m_bus, nullptr, nullptr);
        g_object_unref(m_bus);
    }
}
