// The program's icon in the desktop's tray, whichever kind the desktop offers: the rest of the
// program shows an idle or a busy picture with a tooltip, removes the icon, and learns through
// TrayCommand what the user asked for from the icon or its menu.
#pragma once

#include <wx/string.h>

#include <functional>

enum class TrayActivity { Idle, Busy };

enum class TrayCommand {
    Activate,    // a click on the icon: the window comes back beside the pointer
    ShowWindow,  // the menu's "Show Brisvane"
    Exit,        // the menu's "Exit": a close request, as from the window's close button
    TrayGone,    // the desktop's tray went away: a window hidden to it must not stay out of reach
};

class TrayIcon {
public:
    using CommandHandler = std::function<void(TrayCommand)>;

    TrayIcon();
    virtual ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon if it is not shown yet, with the picture for `activity` and `tooltip`.
    virtual void Show(TrayActivity activity, const wxString& tooltip) = 0;
    // Takes the icon away; a later Show brings it back.
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;
    // The desktop displays this icon, so a window withdrawn from the screen can be brought back
    // through it. False for the fallback that only minimises.
    virtual bool KeepsWindowReachable() const = 0;

    // Who carries out the commands; by default the main window (CarryOutTrayCommand).
    void SetCommandHandler(CommandHandler handler) { m_handler = std::move(handler); }

protected:
    void Command(TrayCommand command) const;

private:
    CommandHandler m_handler;
};

// What a command means for the main window, if there is one.
void CarryOutTrayCommand(TrayCommand command);
