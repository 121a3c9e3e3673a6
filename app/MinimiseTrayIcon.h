// The tray icon of a desktop without a tray: nothing to show, and hiding minimises the window so
// it stays in the desktop's window list (this is also what works under Wayland).
#pragma once

#include "ui/TrayIcon.h"

class MinimiseTrayIcon : public TrayIcon {
public:
    bool KeepsWindowReachable() const override { return false; }

protected:
    void Display(const TrayChange&) override {}
    void Withdraw() override {}
};
