// The tray icon's menu (the StatusNotifierItem's; the XEmbed icon has none, its right click
// brings the window back): its entries in the interface language and what a choice does.
#pragma once

#include "ui/TrayIcon.h"

#include <wx/string.h>

#include <functional>
#include <vector>

// The ids stay as they are: a host may still hold an older menu's ids when the menu changes.
enum class TrayMenuChoice { ShowWindow = 1, Exit = 2, ShowJournal = 3 };

struct TrayMenuEntry {
    TrayMenuChoice choice;
    wxString label;  // no mnemonic
};

std::vector<TrayMenuEntry> TrayMenuEntries();

// What the icons do on a choice: the window's commands go to `command`, the journal to
// `showJournal` (which may be empty: then nothing happens).
struct TrayMenuActions {
    std::function<void(TrayCommand)> command;
    std::function<void()> showJournal;
};
void CarryOut(TrayMenuChoice choice, const TrayMenuActions& actions);
