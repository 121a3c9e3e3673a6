// The tray icon the program holds: it keeps the picture and tooltip it was last given and puts
// them into whichever kind of icon the desktop offers now, changing kind when the desktop's
// tray comes or goes.
#pragma once

#include "app/TrayChoice.h"
#include "ui/TrayIcon.h"

#include <memory>
#include <string>

class AdaptiveTrayIcon : public TrayIcon {
public:
    using Factory = std::function<std::unique_ptr<TrayIcon>(TrayKind)>;

    // No icon is made before the first DesktopChanged.
    explicit AdaptiveTrayIcon(Factory factory);
    ~AdaptiveTrayIcon() override;

    // Chooses (again). A new StatusNotifierWatcher gets a new item: the old one went with it.
    void DesktopChanged(const DesktopTrays& trays);
    TrayKind Kind() const { return m_kind; }

    bool KeepsWindowReachable() const override;

protected:
    void Display(const TrayChange& change) override;
    void Withdraw() override;

private:
    void MakeIcon(TrayKind kind);

    Factory m_factory;
    TrayKind m_kind = TrayKind::Minimise;
    std::string m_watcherOwner;
    std::unique_ptr<TrayIcon> m_icon;
};
