/*
 * Picks one tray kind from what the desktop offers, preferring StatusNotifierItem to XEmbed and
 * minimising when neither can show an icon.
 */
#include "app/TrayChoice.h"

TrayKind ChooseTray(const DesktopTrays& trays)
{
    // A watcher without a host collects items that nobody shows.
    if (!trays.watcherOwner.empty() && trays.hostRegistered)
        return TrayKind::StatusNotifier;
    if (trays.x11 && trays.xembedTrayOwned)
        return TrayKind::XEmbed;
    return TrayKind::Minimise;
}

const char* TrayKindName(TrayKind kind)
{
    switch (kind) {
    case TrayKind::StatusNotifier:
        return "StatusNotifierItem";
    case TrayKind::XEmbed:
        return "XEmbed";
    case TrayKind::Minimise:
        return "minimise";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
