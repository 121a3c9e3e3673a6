// What the window shows of a fast run: however often the engine reports, the window takes
// the latest report at most once per 50 ms tick, and its gauge still ends full.
#include "RunFixture.h"

#include "FileTree.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/gauge.h>

#include <chrono>

namespace {

using ProgressShownTest = RunFixture;

TEST_F(ProgressShownTest, ManySmallFilesShowAtMostOneUpdatePerTickAndEndWithTheGaugeFull)
{
    MakeTree(Folder("src"), 3000, 16);
    OpenWith(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out")));
    int updates = 0;
    frame->Runs().SetProgressShownHook([&updates] { ++updates; });
    const auto start = std::chrono::steady_clock::now();

    RunToEnd(TriggerManual);

    const auto elapsed = std::chrono::steady_clock::now() - start;
    frame->Runs().SetProgressShownHook(nullptr);
    // Updates come from the timer's ticks, which are never closer than 50 ms, and once more
    // with the task's last report when the timer had not taken it.
    const long ticks = long(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 50);
    EXPECT_GE(updates, 1);
    EXPECT_LE(updates, ticks + 2) << "engine reports: " << gate.Reports().size();
    const wxGauge* gauge = frame->StatusBar()->progressGauge;
    EXPECT_EQ(2999, gauge->GetRange());
    EXPECT_EQ(gauge->GetRange(), gauge->GetValue());
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
}

}  // namespace
