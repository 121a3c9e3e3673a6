// The program's icon in the desktop's tray, whichever kind the desktop offers: the window shows
// an idle or a busy picture with a tooltip, removes the icon, and learns through TrayCommand
// what the user asked for from the icon or its menu.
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

// What a Show call changes of an icon.
struct TrayChange {
    bool appears = false;  // the icon comes into the tray (with picture and tooltip)
    bool picture = false;  // the picture differs from the one shown
    bool tooltip = false;  // the tooltip differs from the one shown
};

class TrayIcon {
public:
    using CommandHandler = std::function<void(TrayCommand)>;

    TrayIcon() = default;
    virtual ~TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows the icon with the picture for `activity` and `tooltip`. Only what changed reaches
    // the desktop: a run's many progress texts set the tooltip, never the picture again.
    virtual void Show(TrayActivity activity, const wxString& tooltip);
    // Takes the icon away; a later Show brings it back.
    void Remove();
    bool IsShown() const { return m_shown; }
    TrayActivity Activity() const { return m_activity; }
    const wxString& Tooltip() const { return m_tooltip; }
    // The desktop displays this icon, so a window withdrawn from the screen can be brought back
    // through it. False for the fallback that only minimises.
    virtual bool KeepsWindowReachable() const = 0;

    // Who carries out the commands (the application sets the main window's).
    void SetCommandHandler(CommandHandler handler) { m_handler = std::move(handler); }

protected:
    // Puts Activity() and Tooltip() on the desktop, as far as `change` says they changed.
    virtual void Display(const TrayChange& change) = 0;
    // Takes the icon off the desktop.
    virtual void Withdraw() = 0;
    void Command(TrayCommand command) const;

private:
    CommandHandler m_handler;
    bool m_shown = false;
    TrayActivity m_activity = TrayActivity::Idle;
    wxString m_tooltip;
};
