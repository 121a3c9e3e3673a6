// The tray icon of a desktop without a tray: nothing to show, and hiding minimises the window so
// it stays in the desktop's window list (this is also what works under Wayland).
#pragma once

#include "app/TrayIcon.h"

class MinimiseTrayIcon : public TrayIcon {
public:
    void Show(TrayActivity, const wxString&) override { m_shown = true; }
    void Remove() override { m_shown = false; }
    bool IsShown() const override { return m_shown; }
    bool KeepsWindowReachable() const override { return false; }

private:
    bool m_shown = false;
};
