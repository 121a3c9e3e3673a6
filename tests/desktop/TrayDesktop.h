// Tests of the real program on a display of their own inside a private D-Bus session
// (dbus-run-session), with the tray a desktop offers: xfce4-panel (a StatusNotifierWatcher with
// a host, and an XEmbed tray), trayer (XEmbed only), status-notifier-watcher (a watcher that
// no host shows), or nothing.
#pragma once

#include "BusProbe.h"
#include "Desktop.h"
#include "IniText.h"
#include "PrivateDisplay.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

enum class TrayHost { XfcePanel, Trayer, WatcherOnly, Nothing };

// How long a test waits for the program or a desktop piece: long, since the machine running the
// tests may be busy; a passing test never waits it out.
inline constexpr std::chrono::seconds kPatience{60};

const char* TrayHostName(TrayHost host);

class TrayDesktop : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static wxString WindowTitle();
    wxString Folder(const std::string& name) const { return work / wxString::FromUTF8(name); }
    void WriteIni(const IniText& ini) { WriteFile(work / "Brisvane.ini", ini.Text()); }

    // Starts the host and waits until it is ready to show icons.
    void StartHost(TrayHost host);
    // Stops it and waits until its bus names and its tray selection are free again.
    void StopHost();

    // The program on this display; `environment` adds NAME=value entries.
    std::unique_ptr<ProgramRun> StartProgram(const std::vector<std::string>& arguments = {},
                                             const std::vector<std::string>& environment = {});
    bool WaitForState(ClientState state);
    ClientState State() const { return screen->StateOf(WindowTitle()); }
    // Presses Enter in the window: the focused default button is Hide.
    void PressHide() const;
    // The program's StatusNotifierItem once it has registered, or "".
    std::string WaitForItem() const;

    ScratchDir work;
    PrivateDisplay display;
    std::unique_ptr<Desktop> screen;
    BusProbe bus;

private:
    ScratchDir m_config;
    std::vector<pid_t> m_host;  // in start order
};
