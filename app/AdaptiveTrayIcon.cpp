/*
 * Wraps one inner icon and swaps it when DesktopChanged settles on another kind or a new watcher.
 * MakeIcon wires the new icon to Command, so its commands leave through this object, and shows it
 * at once if this one is shown. Display and Withdraw go to whichever icon is inside.
 */
#include "app/AdaptiveTrayIcon.h"

AdaptiveTrayIcon::AdaptiveTrayIcon(Factory factory) : m_factory(std::move(factory)) {}

AdaptiveTrayIcon::~AdaptiveTrayIcon() = default;

void AdaptiveTrayIcon::MakeIcon(TrayKind kind)
{
    if (m_icon)
        m_icon->Remove();
    m_icon.reset();  // the old icon goes before the new one takes its place
    m_kind = kind;
    m_icon = m_factory(kind);
    if (!m_icon)
        return;
    m_icon->SetCommandHandler([this](TrayCommand command) { Command(command); });
    if (IsShown())
        m_icon->Show(Activity(), Tooltip());
}

void AdaptiveTrayIcon::DesktopChanged(const DesktopTrays& trays)
{
    const TrayKind kind = ChooseTray(trays);
    // The owner counts for StatusNotifier alone: with XEmbed still chosen, a change of watcher
    // keeps the icon.
    const bool newWatcher = kind == TrayKind::StatusNotifier && trays.watcherOwner != m_watcherOwner;
    m_watcherOwner = trays.watcherOwner;
    if (m_icon && kind == m_kind && !newWatcher)
        return;
    // Taken before MakeIcon replaces the icon that answers: only a change from reachable to
    // unreachable sends TrayGone.
    const bool wasReachable = KeepsWindowReachable();
    MakeIcon(kind);
    if (wasReachable && !KeepsWindowReachable())
        Command(TrayCommand::TrayGone);
}

void AdaptiveTrayIcon::Display(const TrayChange&)
{
    // The icon inside sets only what differs from what it shows.
    if (m_icon)
        m_icon->Show(Activity(), Tooltip());
}

void AdaptiveTrayIcon::Withdraw()
{
    if (m_icon)
        m_icon->Remove();
}

bool AdaptiveTrayIcon::KeepsWindowReachable() const
{
    return m_icon && m_icon->KeepsWindowReachable();
}
