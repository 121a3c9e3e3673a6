/*
 * Runs the tray hosts and the program for each test on a private X display and the session bus.
 * Readiness and shutdown are judged by polling bus names and the X tray selection, up to
 * kPatience, not by fixed sleeps. StartHost pushes each process on m_host and StopHost, which
 * TearDown also calls, empties it. SetUp must have succeeded before anything uses the screen
 * pointer.
 */
#include "TrayDesktop.h"

#include "ChildProcess.h"
#include "text/ProgramName.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// Opens its own short-lived connection on each call, and a display that can't be opened counts as
// no tray, so it can be polled. The selection is per screen: screen 0 gives "_NET_SYSTEM_TRAY_S0".
bool XEmbedTrayOwned(const std::string& display)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
    const bool owned = XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False)) != None;
    XCloseDisplay(d);
    return owned;
}

}  // namespace

const char* TrayHostName(TrayHost host)
{
    switch (host) {
    case TrayHost::XfcePanel:
        return "xfce4-panel";
    case TrayHost::Trayer:
        return "trayer";
    case TrayHost::WatcherOnly:
        return "status-notifier-watcher";
    case TrayHost::Nothing:
        return "no tray";
    }
    return "?";
}

wxString TrayDesktop::WindowTitle()
{
    return program::WindowTitle();
}

// A failed ASSERT only returns from here, leaving the screen pointer null, so derived fixtures
// check HasFatalFailure() before going on.
void TrayDesktop::SetUp()
{
    ASSERT_TRUE(bus.Connected()) << "no session bus: run inside dbus-run-session";
    ASSERT_FALSE(display.Name().empty()) << "no private display";
    screen = std::make_unique<Desktop>(display.Name().c_str());
    // The panel's settings: one panel holding the notification area.
    WriteFile(m_config / "xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml",
              ReadFile(BRISVANE_DESKTOP_TESTS "/xfce4-panel.xml"));
}

void TrayDesktop::TearDown()
{
    StopHost();
}

void TrayDesktop::StartHost(TrayHost host)
{
    const std::string& name = display.Name();
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + std::string(m_config.Path().utf8_str())};
    switch (host) {
    case TrayHost::XfcePanel:
        // Started here rather than by the bus, so that it reads the settings above.
        m_host.push_back(Spawn({BRISVANE_XFCONFD}, name, env));
        ASSERT_TRUE(PollUntil([&] { return bus.HasOwner("org.xfce.Xfconf"); }, kPatience)) << "xfconfd did not start";
        m_host.push_back(Spawn({"xfce4-panel", "--disable-wm-check"}, name, env));
        // The panel offers both kinds of tray, and one being up doesn't mean the other is, so both
        // are awaited.
        ASSERT_TRUE(PollUntil([&] { return bus.HostRegistered() && XEmbedTrayOwned(name); }, kPatience))
            << "xfce4-panel shows no notification area";
        break;
    case TrayHost::Trayer:
        m_host.push_back(Spawn({"trayer", "--edge", "bottom", "--widthtype", "pixel", "--width", "200"}, name));
        ASSERT_TRUE(PollUntil([&] { return XEmbedTrayOwned(name); }, kPatience)) << "trayer did not start";
        break;
    case TrayHost::WatcherOnly:
        m_host.push_back(Spawn({"status-notifier-watcher"}, name));
        ASSERT_TRUE(PollUntil([&] { return bus.HasOwner("org.kde.StatusNotifierWatcher"); }, kPatience))
            << "status-notifier-watcher did not start";
        // This case stands for a watcher without a host; a test that wants one registers it
        // itself.
        ASSERT_FALSE(bus.HostRegistered());
        break;
    case TrayHost::Nothing:
        break;
    }
}

void TrayDesktop::StopHost()
{
    // Last started goes first, so the panel ends before the xfconfd it reads its settings from.
    while (!m_host.empty()) {
        Stop(m_host.back());
        m_host.pop_back();
    }
    const std::string& name = display.Name();
    // A name left by the old host would satisfy the next StartHost's wait before the new host is
    // up. The empty-name check matters because TearDown runs even when SetUp failed for want of a
    // display.
    EXPECT_TRUE(PollUntil([&] {
        return !bus.HasOwner("org.kde.StatusNotifierWatcher") && !bus.HasOwner("org.xfce.Xfconf") &&
               (name.empty() || !XEmbedTrayOwned(name));
    }, kPatience)) << "the tray host left its names behind";
}

std::unique_ptr<ProgramRun> TrayDesktop::StartProgram(const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& environment)
{
    std::vector<std::string> env = environment;
    env.push_back("DISPLAY=" + display.Name());
    return std::make_unique<ProgramRun>(work.Path(), arguments, env);
}

bool TrayDesktop::WaitForState(ClientState state)
{
    return PollUntil([&] { return State() == state; }, kPatience);
}

void TrayDesktop::PressHide() const
{
    // The key goes to whichever window has the focus, so --sync first waits until this one is
    // active.
    const std::string command = "DISPLAY=" + display.Name() + " xdotool windowactivate --sync " +
                                std::to_string(screen->FindClient(WindowTitle())) + " key Return";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

std::string TrayDesktop::WaitForItem() const
{
    std::string item;
    // A timeout is not reported here: the result is then "", which callers must check.
    PollUntil([&] {
        item = bus.OnlyItem();
        return !item.empty();
    }, kPatience);
    return item;
}
