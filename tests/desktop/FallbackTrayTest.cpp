// The tray on desktops without StatusNotifierItem host: the XEmbed tray where one exists,
// else hiding minimises the window, which a second start or a tray that comes later brings back.
#include "SilentBus.h"
#include "TrayDesktop.h"

#include <csignal>
#include <cstdlib>

namespace {

class FallbackTrayTest : public TrayDesktop {};

TEST_F(FallbackTrayTest, AWatcherNobodyShowsLeavesTheIconToTheXEmbedTray)
{
    StartHost(TrayHost::Trayer);
    StartHost(TrayHost::WatcherOnly);
    auto program = StartProgram();
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    ASSERT_TRUE(WaitForState(ClientState::Absent)) << "the window was not withdrawn to the tray";
    std::vector<TrayIconView> icons;
    ASSERT_TRUE(PollUntil([&] {
        icons = screen->TrayIcons();
        return icons.size() == 1 && icons[0].picture == TrayPicture::Idle;
    }, kPatience)) << "trayer holds " << icons.size() << " icons";
    EXPECT_TRUE(bus.RegisteredItems().empty()) << "an item went to a watcher that no host shows";

    const wxPoint centre = icons[0].screenRect.GetPosition() + icons[0].screenRect.GetSize() / 2;
    const std::string click = "DISPLAY=" + display.Name() + " xdotool mousemove " + std::to_string(centre.x) + " " +
                              std::to_string(centre.y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    EXPECT_TRUE(WaitForState(ClientState::Normal)) << "a click on the icon did not bring the window back";
}

TEST_F(FallbackTrayTest, WithoutAShownTrayHidingMinimisesAndASecondStartRestores)
{
    for (TrayHost host : {TrayHost::WatcherOnly, TrayHost::Nothing}) {
        SCOPED_TRACE(TrayHostName(host));
        StartHost(host);
        auto program = StartProgram();
        ASSERT_TRUE(WaitForState(ClientState::Normal));
        PressHide();
        ASSERT_TRUE(WaitForState(ClientState::Iconic)) << "Hide did not minimise the window";
        EXPECT_TRUE(bus.RegisteredItems().empty());

        auto second = StartProgram();
        ASSERT_TRUE(second->WaitForExit(kPatience));
        EXPECT_EQ(second->ExitStatus(), 255);
        EXPECT_TRUE(WaitForState(ClientState::Normal)) << "the show request left the window minimised";

        screen->RequestClose(screen->FindClient(WindowTitle()));
        ASSERT_TRUE(program->WaitForExit(kPatience));
        EXPECT_EQ(program->ExitStatus(), 0);
        StopHost();
    }
}

// The session bus is asked for at start: a bus that takes the connection and never answers
// must not keep the window from coming up; the XEmbed tray serves all the same.
TEST_F(FallbackTrayTest, ASessionBusThatNeverAnswersLeavesTheWindowAndTheXEmbedTray)
{
    const SilentBus silent(std::string((work / "silent-bus").utf8_str()));
    ASSERT_TRUE(silent.Listening());
    StartHost(TrayHost::Trayer);
    auto program = StartProgram({}, {"DBUS_SESSION_BUS_ADDRESS=" + silent.Address()});
    ASSERT_TRUE(WaitForState(ClientState::Normal)) << "the window waited on the bus";
    PressHide();
    EXPECT_TRUE(WaitForState(ClientState::Absent)) << "the window was not withdrawn to the tray";
    EXPECT_TRUE(PollUntil([&] { return screen->TrayIcons().size() == 1; }, kPatience));
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit(kPatience));
    EXPECT_EQ(program->ExitStatus(), 0);
}

TEST_F(FallbackTrayTest, ATrayThatComesLaterTakesTheIcon)
{
    auto program = StartProgram();
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    ASSERT_TRUE(WaitForState(ClientState::Iconic));

    StartHost(TrayHost::XfcePanel);
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty()) << "the icon did not go to the tray that came";
    ASSERT_TRUE(bus.CallItem(item, "Activate"));
    EXPECT_TRUE(WaitForState(ClientState::Normal));
}

}  // namespace

namespace {

class UnshownItemTest : public TrayDesktop {};

// GNOME's AppIndicator extension can accept an item and never show it: its host then never
// reads the item's picture. Here a host is registered with the watcher that never reads
// anything, and the test itself leaves the picture unread.
TEST_F(UnshownItemTest, AWindowHiddenToAnItemNobodyShowsComesBackMinimised)
{
    StartHost(TrayHost::WatcherOnly);
    ASSERT_TRUE(PollUntil([&] {
        return bus.Call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                        "RegisterStatusNotifierHost", g_variant_new("(s)", "org.kde.StatusNotifierHost-silent"));
    }, kPatience)) << bus.LastError();
    ASSERT_TRUE(PollUntil([&] { return bus.HostRegistered(); }, kPatience));

    auto program = StartProgram();
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    ASSERT_FALSE(WaitForItem().empty()) << "no item registered";
    // Hidden while the host may still be on its way; given up on after two waits.
    ASSERT_TRUE(WaitForState(ClientState::Iconic)) << "the window stayed hidden to an item nobody shows";

    screen->RequestClose(screen->FindClient(WindowTitle()));
    ASSERT_TRUE(program->WaitForExit(kPatience));
    EXPECT_EQ(program->ExitStatus(), 0);
}

}  // namespace
