// The application object: start-up, the two run modes and the exit step.
#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

class MainFrame;
struct OnceStart;
class SettingsStore;
class ShowChannel;
class DesktopTrayIcon;
class DesktopNotices;
class InstanceLock;

class BackupApp : public wxApp {
public:
    // `onceStart`: once mode's instance check, settings and run, made before the window's
    // libraries were loaded (cli/OnceStart.h); the application takes them over, and the
    // process ends with the run's exit status (cli/OnceStatus.h). Null without once mode.
    // `activationToken`: the one the process was launched with, read before the toolkit took
    // it from the environment; a second start passes it on with its show request.
    explicit BackupApp(OnceStart* onceStart = nullptr, std::string activationToken = std::string());
    ~BackupApp() override;
    bool OnInit() override;
    int OnExit() override;

private:
    // The instance lock and the tray icon. The ends without OnExit (once mode,
    // a second start) release them too.
    void ReleaseOwnedObjects();
    // The settings store: once mode's, or Brisvane.ini opened now.
    SettingsStore& OpenSettings();
    // The one run of once mode, followed once the window is on the screen (or why nothing
    // runs, said then); returns the exit status.
    int RunOnce(MainFrame& frame);

    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<SettingsStore> m_settings;  // the window's own store, without once mode
    DesktopTrayIcon* m_trayIcon = nullptr;
    std::unique_ptr<ShowChannel> m_showChannel;
    std::unique_ptr<DesktopNotices> m_notices;
    wxWeakRef<MainFrame> m_frame;  // the main window, until it is destroyed
    OnceStart* m_onceStart = nullptr;
    std::string m_activationToken;
};
