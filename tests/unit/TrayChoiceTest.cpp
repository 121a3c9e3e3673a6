// Which tray the program picks from what the desktop offers, and how the icon follows the
// desktop when its tray comes or goes.
#include "app/AdaptiveTrayIcon.h"
#include "app/SniPixmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(TrayChoiceTest, PicksTheTrayTheDesktopShows)
{
    struct Case {
        const char* desktop;
        DesktopTrays trays;
        TrayKind expected;
    };
    // The braces hold the watcher's bus name (empty for none), whether a host is there, whether
    // the session is X11, and whether an XEmbed tray answers. StatusNotifier needs both a watcher
    // and a host and then wins over XEmbed; XEmbed needs X11 as well as the answer; what remains
    // is Minimise.
    const Case cases[] = {
        {"X11, watcher with host and XEmbed tray (xfce4-panel)", {":1.5", true, true, true}, TrayKind::StatusNotifier},
        {"X11, watcher with host, no XEmbed tray", {":1.5", true, true, false}, TrayKind::StatusNotifier},
        {"X11, watcher without host, XEmbed tray", {":1.5", false, true, true}, TrayKind::XEmbed},
        {"X11, watcher without host, no XEmbed tray", {":1.5", false, true, false}, TrayKind::Minimise},
        {"X11, no watcher, XEmbed tray (trayer)", {"", false, true, true}, TrayKind::XEmbed},
        {"X11, no tray at all", {"", false, true, false}, TrayKind::Minimise},
        {"Wayland, watcher with host (Plasma)", {":1.9", true, false, false}, TrayKind::StatusNotifier},
        {"Wayland, watcher without host", {":1.9", false, false, false}, TrayKind::Minimise},
        {"Wayland, no watcher (stock GNOME)", {"", false, false, false}, TrayKind::Minimise},
        {"Wayland, a stale XEmbed answer counts for nothing", {"", false, false, true}, TrayKind::Minimise},
        {"a host answer without a watcher counts for nothing", {"", true, true, false}, TrayKind::Minimise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // Comparing the names instead of the enum values makes a failure print readable text.
        EXPECT_STREQ(TrayKindName(ChooseTray(c.trays)), TrayKindName(c.expected));
    }
}

// What the fake icons were asked to do, in order: "make XEmbed", "XEmbed show busy tip", ...
struct IconLog {
    std::vector<std::string> lines;
    std::string Last() const { return lines.empty() ? "" : lines.back(); }
};

// Making and dropping are logged from the constructor and destructor, so the log also shows
// whether the old icon was gone before the new one was built. The log is held by reference and
// must outlive the icon.
class FakeIcon : public TrayIcon {
public:
    FakeIcon(TrayKind kind, IconLog& log) : m_kind(kind), m_log(log) { Note("make"); }
    ~FakeIcon() override { Note("drop"); }
    bool KeepsWindowReachable() const override { return m_kind != TrayKind::Minimise; }
    void Press(TrayCommand command) { Command(command); }

protected:
    // Ignores the change it is handed and reads the activity and tooltip from the base class, so
    // the log shows the whole state the icon holds at that moment, not just what was altered.
    void Display(const TrayChange&) override
    {
        Note(std::string("show ") + (Activity() == TrayActivity::Busy ? "busy " : "idle ") + Tooltip().ToStdString());
    }
    void Withdraw() override { Note("remove"); }

private:
    void Note(const std::string& what) { m_log.lines.push_back(what + " " + TrayKindName(m_kind)); }
    TrayKind m_kind;
    IconLog& m_log;
};

// This desktop offers an XEmbed tray too, so losing the StatusNotifier host can end in either of
// the two desktops below.
const DesktopTrays kSniDesktop{":1.5", true, true, true};
const DesktopTrays kXEmbedDesktop{"", false, true, true};
const DesktopTrays kNoTray{"", false, true, false};

class AdaptiveTrayTest : public ::testing::Test {
protected:
    std::unique_ptr<AdaptiveTrayIcon> Make(const DesktopTrays& trays)
    {
        // The factory runs again at each change of tray. `current` does not own the icon; it is
        // valid only until the adaptive icon replaces it or is destroyed.
        auto tray = std::make_unique<AdaptiveTrayIcon>([this](TrayKind kind) {
            auto icon = std::make_unique<FakeIcon>(kind, log);
            current = icon.get();
            return icon;
        });
        // Set before the first choice of a tray, so a command raised by that choice would be
        // recorded as well.
        tray->SetCommandHandler([this](TrayCommand command) { commands.push_back(command); });
        tray->DesktopChanged(trays);
        return tray;
    }

    // Declared in the fixture, so it outlives the tray local to each test, whose icon still writes
    // "drop" as it is destroyed.
    IconLog log;
    FakeIcon* current = nullptr;
    std::vector<TrayCommand> commands;
};

TEST_F(AdaptiveTrayTest, AShownIconMovesToTheNewTrayWithItsPictureAndTooltip)
{
    auto tray = Make(kXEmbedDesktop);
    tray->Show(TrayActivity::Busy, "s0->out(12) 42%");
    // Leaves out the lines of the setup, so the comparison below covers the move alone.
    log.lines.clear();

    tray->DesktopChanged(kSniDesktop);
    EXPECT_EQ(tray->Kind(), TrayKind::StatusNotifier);
    // The old icon is withdrawn and destroyed before the new one exists, so two are never visible
    // together. The new one was never given the picture or tooltip by the test: they have to be
    // carried over from the Show call made before the move.
    const std::vector<std::string> expected = {"remove XEmbed", "drop XEmbed", "make StatusNotifierItem",
                                               "show busy s0->out(12) 42% StatusNotifierItem"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(tray->IsShown());
    EXPECT_TRUE(tray->KeepsWindowReachable());
}

TEST_F(AdaptiveTrayTest, AnIconNotShownYetStaysHiddenInTheNewTray)
{
    auto tray = Make(kNoTray);
    EXPECT_FALSE(tray->KeepsWindowReachable());
    tray->DesktopChanged(kXEmbedDesktop);
    // "make" as the last line means that no "show" followed it.
    EXPECT_EQ(log.Last(), "make XEmbed");
    EXPECT_FALSE(tray->IsShown());
    EXPECT_TRUE(tray->KeepsWindowReachable());

    tray->Show(TrayActivity::Idle, "Brisvane V2.04");
    tray->Remove();
    tray->DesktopChanged(kSniDesktop);
    EXPECT_EQ(log.Last(), "make StatusNotifierItem");  // a removed icon is not shown again
}

TEST_F(AdaptiveTrayTest, ANewWatcherGetsANewItemAndTheSameDesktopChangesNothing)
{
    auto tray = Make(kSniDesktop);
    tray->Show(TrayActivity::Idle, "Brisvane V2.04");
    log.lines.clear();

    // An equal description of the desktop must not rebuild the icon, which would make it flicker.
    tray->DesktopChanged(kSniDesktop);
    EXPECT_TRUE(log.lines.empty());

    DesktopTrays restarted = kSniDesktop;
    // The kind stays the same and only the owner differs. A restarted watcher knows nothing of
    // items registered with the one before, so the icon is made anew.
    restarted.watcherOwner = ":1.77";
    tray->DesktopChanged(restarted);
    const std::vector<std::string> expected = {"remove StatusNotifierItem", "drop StatusNotifierItem",
                                               "make StatusNotifierItem",
                                               "show idle Brisvane V2.04 StatusNotifierItem"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(AdaptiveTrayTest, LosingEveryTraySaysSoOnceAndClicksReachTheHandler)
{
    struct Case {
        const char* change;
        DesktopTrays from;
        DesktopTrays to;
        bool trayGone;
    };
    // TrayGone depends on what remains: falling back from StatusNotifier to XEmbed still leaves an
    // icon to click, while ending at Minimise does not.
    const Case cases[] = {
        {"StatusNotifierItem host leaves, XEmbed tray remains", kSniDesktop, kXEmbedDesktop, false},
        {"XEmbed tray leaves", kXEmbedDesktop, kNoTray, true},
        {"StatusNotifierItem host leaves, nothing remains", kSniDesktop, kNoTray, true},
        {"a tray comes", kNoTray, kSniDesktop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The fixture is shared by all rounds, so commands of the round before must go.
        commands.clear();
        auto tray = Make(c.from);
        tray->Show(TrayActivity::Idle, "Brisvane V2.04");
        tray->DesktopChanged(c.to);
        // The repeated call must add no second TrayGone.
        tray->DesktopChanged(c.to);
        EXPECT_EQ(commands, c.trayGone ? std::vector<TrayCommand>{TrayCommand::TrayGone} : std::vector<TrayCommand>{});
        commands.clear();
        // `current` is by now the icon made for the new desktop, so this shows that the handler
        // set at the start is connected to replacements too.
        current->Press(TrayCommand::Activate);
        current->Press(TrayCommand::Exit);
        EXPECT_EQ(commands, (std::vector<TrayCommand>{TrayCommand::Activate, TrayCommand::Exit}));
    }
}

TEST(SniPixmapTest, PixelsAreArgbInNetworkOrderWithTheMaskTransparentBlack)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0x12, 0x34, 0x56);
    image.SetRGB(1, 0, 0xFF, 0x00, 0xFF);
    // The second pixel has the mask colour, so it must come out as four zero bytes, not as opaque
    // FF 00 FF.
    image.SetMaskColour(0xFF, 0x00, 0xFF);
    const std::vector<unsigned char> expected = {0xFF, 0x12, 0x34, 0x56, 0, 0, 0, 0};
    EXPECT_EQ(ArgbPixels(image), expected);

    wxImage translucent(1, 1);
    translucent.SetRGB(0, 0, 1, 2, 3);
    // SetAlpha needs an alpha channel to write to, which a new wxImage does not have.
    translucent.InitAlpha();
    translucent.SetAlpha(0, 0, 0x80);
    // The colours stay as they were set: multiplied by the alpha of 0x80, about one half, 1, 2, 3
    // would have become smaller.
    EXPECT_EQ(ArgbPixels(translucent), (std::vector<unsigned char>{0x80, 1, 2, 3}));
}

}  // namespace
