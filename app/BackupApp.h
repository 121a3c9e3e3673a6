// The application object: start-up, the two run modes and the exit step.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>

class MainFrame;
class ShowChannel;
class TrayIcon;
class wxCmdLineParser;
class wxSingleInstanceChecker;

class BackupApp : public wxApp {
public:
    BackupApp();
    ~BackupApp() override;
    bool OnInit() override;
    int OnExit() override;

private:
    // The instance checker, the parser and the tray icon. The ends without OnExit (once mode,
    // a second start) release them too.
    void ReleaseOwnedObjects();

    wxCmdLineParser* m_parser = nullptr;
    wxSingleInstanceChecker* m_checker = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    std::unique_ptr<ShowChannel> m_showChannel;
    wxWeakRef<MainFrame> m_frame;  // the main window, until it is destroyed
};
