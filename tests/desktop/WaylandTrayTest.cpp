// The tray under Wayland (a headless weston), where no X11 tray can exist: a StatusNotifierItem
// host still gets the item, whose click and menu work.
#include "TrayDesktop.h"

#include "ChildProcess.h"

#include <wx/filefn.h>

#include <sys/stat.h>

namespace {

const char* const kHostName = "org.kde.StatusNotifierHost-brisvane-test";

class WaylandTrayTest : public TrayDesktop {
protected:
    void SetUp() override
    {
        TrayDesktop::SetUp();
        if (HasFatalFailure())
            return;
        const std::string runtime(m_runtime.Path().utf8_str());
        chmod(runtime.c_str(), 0700);
        m_compositor = Spawn({"weston", "--backend=headless-backend.so", "--socket=wayland-test", "--idle-time=0"},
                             "", {"XDG_RUNTIME_DIR=" + runtime});
        ASSERT_TRUE(PollUntil([&] { return PathExists(m_runtime / "wayland-test"); }, kPatience))
            << "weston did not start";
        // Due at start with an empty source: the window hides before the run.
        wxMkdir(Folder("empty"));
        WriteIni(IniText().Source("s0", Folder("empty")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    }
    void TearDown() override
    {
        Stop(m_compositor);
        TrayDesktop::TearDown();
    }
    std::unique_ptr<ProgramRun> StartOnWayland()
    {
        return StartProgram({}, {"GDK_BACKEND=wayland", "WAYLAND_DISPLAY=wayland-test", "DISPLAY=",
                                 "XDG_RUNTIME_DIR=" + std::string(m_runtime.Path().utf8_str())});
    }

private:
    ScratchDir m_runtime;
    pid_t m_compositor = -1;
};

TEST_F(WaylandTrayTest, AStatusNotifierHostGetsTheItemAndItsClickAndMenuWork)
{
    StartHost(TrayHost::WatcherOnly);
    // A panel's tray registers its host with the watcher (this one does not check that the name
    // has an owner). The watcher may own its name a moment before it answers on it.
    ASSERT_TRUE(PollUntil([&] {
        return bus.Call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                        "RegisterStatusNotifierHost", g_variant_new("(s)", kHostName));
    }, kPatience)) << bus.LastError();
    ASSERT_TRUE(PollUntil([&] { return bus.HostRegistered(); }, kPatience));

    auto program = StartOnWayland();
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty()) << "no item under Wayland";
    EXPECT_TRUE(PollUntil([&] { return bus.ItemTooltip(item) == WindowTitle().utf8_string(); }, kPatience));

    // GNOME's AppIndicator extension hands an activation token before Activate and before a
    // menu click: a compositor brings back (and unminimises) only a window that shows one.
    ASSERT_TRUE(bus.Call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "ProvideXdgActivationToken",
                         g_variant_new("(s)", "test-token")))
        << bus.LastError();
    // Without a pointer position the window only comes back; asking for one crashed here.
    ASSERT_TRUE(bus.CallItem(item, "Activate"));
    ASSERT_TRUE(bus.ClickMenuItem(item, 1));
    EXPECT_TRUE(program->IsRunning());
    ASSERT_TRUE(bus.ClickMenuItem(item, 2));
    ASSERT_TRUE(program->WaitForExit(kPatience)) << "Exit did not end the program";
    EXPECT_EQ(program->ExitStatus(), 0);
}

}  // namespace
