// The tray as a StatusNotifierItem on a desktop that shows them (xfce4-panel): the item
// registers, shows the run, brings the window back on a click or from its menu, and follows
// the desktop's tray when it goes and comes back.
#include "TrayDesktop.h"

#include "FileTree.h"
#include "RecordingViewer.h"
#include "app/SniPixmap.h"
#include "resources/icon_a.xpm"
#include "resources/icon_processing.xpm"

namespace {

enum class Picture { Idle, Busy, Other };

class StatusNotifierTrayTest : public TrayDesktop {
protected:
    void SetUp() override
    {
        TrayDesktop::SetUp();
        if (HasFatalFailure())
            return;
        StartHost(TrayHost::XfcePanel);
    }
    Picture PictureOf(const std::string& item) const
    {
        static const std::vector<unsigned char> idle = ArgbPixels(wxImage(icon_a_xpm));
        static const std::vector<unsigned char> busy = ArgbPixels(wxImage(icon_processing_xpm));
        const std::vector<unsigned char> shown = bus.ItemPixels(item);
        return shown == idle ? Picture::Idle : shown == busy ? Picture::Busy : Picture::Other;
    }
};

TEST_F(StatusNotifierTrayTest, TheItemShowsTheRunAndBringsTheWindowBack)
{
    MakeTree(Folder("src"), 20000);
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    bus.CountItemSignals();
    auto program = StartProgram();

    // The task is due at start: the window goes to the tray (busy) before the run.
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty()) << "no item registered with the watcher";
    bool busyWithProgress = false;
    bool labelWithProgress = false;  // for hosts that show no tooltip (GNOME's extension)
    ASSERT_TRUE(PollUntil([&] {
        const Picture picture = PictureOf(item);
        const std::string tooltip = bus.ItemTooltip(item);
        const std::string label = bus.ItemString(item, "XAyatanaLabel");
        busyWithProgress = busyWithProgress || (picture == Picture::Busy && tooltip.find("src") != std::string::npos);
        labelWithProgress = labelWithProgress || (picture == Picture::Busy && !label.empty());
        return picture == Picture::Idle && tooltip == WindowTitle().utf8_string() && label.empty();
    }, kPatience)) << "the run never ended in the tray";
    EXPECT_TRUE(busyWithProgress) << "the tray never showed the busy picture with the progress";
    EXPECT_TRUE(labelWithProgress) << "the item's label never showed the progress";
    EXPECT_GE(bus.ItemSignals("XAyatanaNewLabel"), 2) << "hosts were not told of the label's changes";
    // The many progress texts change the tooltip; the picture changes once, at the end.
    EXPECT_GE(bus.ItemSignals("NewToolTip"), 3);
    EXPECT_EQ(bus.ItemSignals("NewIcon"), 1);
    EXPECT_EQ(State(), ClientState::Absent);

    EXPECT_EQ(bus.ItemString(item, "Category"), "ApplicationStatus");
    EXPECT_EQ(bus.ItemString(item, "Status"), "Active");
    EXPECT_EQ(bus.ItemString(item, "Title"), "Brisvane");
    EXPECT_EQ(bus.MenuLabels(item), (std::vector<std::string>{"Show Brisvane", "Show run journal", "Exit"}));

    ASSERT_TRUE(bus.CallItem(item, "Activate"));
    EXPECT_TRUE(WaitForState(ClientState::Normal)) << "Activate did not bring the window back";

    PressHide();
    ASSERT_TRUE(WaitForState(ClientState::Absent));
    ASSERT_TRUE(bus.ClickMenuItem(item, 1));
    EXPECT_TRUE(WaitForState(ClientState::Normal)) << "the menu's Show item did not bring the window back";

    // Exit closes as the window's close button does, exit run included.
    ASSERT_TRUE(bus.ClickMenuItem(item, 2));
    ASSERT_TRUE(program->WaitForExit(kPatience));
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_TRUE(PollUntil([&] { return bus.RegisteredItems().empty(); }, kPatience)) << "the item outlived the program";
}

TEST_F(StatusNotifierTrayTest, TheMenuSpeaksChinese)
{
    auto program = StartProgram({}, {"LANG=zh_CN.UTF-8", "LC_ALL=", "LC_MESSAGES="});
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty());
    EXPECT_EQ(bus.MenuLabels(item), (std::vector<std::string>{"显示Brisvane", "显示运行日志", "退出"}));
    EXPECT_EQ(State(), ClientState::Absent);
}

TEST_F(StatusNotifierTrayTest, TheMenuOpensTheRunJournalInTheDesktopsViewer)
{
    const RecordingViewer viewer;
    viewer.WriteJournal();
    auto program = StartProgram({}, viewer.Environment());
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty());
    ASSERT_TRUE(bus.ClickMenuItem(item, 3));
    ASSERT_TRUE(PollUntil([&] { return !viewer.Opened().empty(); }, kPatience)) << "the journal was not opened";
    EXPECT_EQ(viewer.Opened(), std::vector<std::string>{viewer.JournalPath()});
    EXPECT_EQ(State(), ClientState::Absent) << "the journal brought the window back";
}

TEST_F(StatusNotifierTrayTest, TheWindowStaysWithinReachWhenTheTrayGoesAndComesBack)
{
    auto program = StartProgram();
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    PressHide();
    ASSERT_FALSE(WaitForItem().empty());
    ASSERT_TRUE(WaitForState(ClientState::Absent));

    // Nothing would show the withdrawn window any more: it comes back minimised.
    StopHost();
    EXPECT_TRUE(WaitForState(ClientState::Iconic)) << "the window was left out of reach";

    StartHost(TrayHost::XfcePanel);
    const std::string item = WaitForItem();
    ASSERT_FALSE(item.empty()) << "the item did not come back with the tray";
    ASSERT_TRUE(bus.CallItem(item, "Activate"));
    EXPECT_TRUE(WaitForState(ClientState::Normal));
}

}  // namespace
