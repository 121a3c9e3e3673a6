// Start-up of the real program: the stored selection, a missing settings file, the process
// priority, a second start and an argument the program does not know.
#include "AppFixture.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

class StartupTest : public AppFixture {};

// The nice value of a process (field 19 of /proc/PID/stat).
int NiceOf(pid_t pid)
{
    // The second field is the program's name in parentheses and may itself hold spaces or a `)`,
    // so the count starts behind the last `)`. Skipping the bracket and a blank puts the stream at
    // field 3. The process must still exist when this is read.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // Reading begins with i at 3, so the pass with i at 19 leaves the nice value in `field`.
    for (int i = 3; i <= 19 && fields >> field; ++i) {
    }
    return std::stoi(field);
}

TEST_F(StartupTest, TheStoredSourceIndexIsBroughtIntoRangeAndWrittenBack)
{
    struct Case {
        long stored;
        int sources;
        const char* written;
    };
    // With three sources the valid indexes are 0 to 2: 5 comes down to 2, -1 goes up to 0 and 1
    // stays. Without sources there is no valid index, and 7 becomes 0.
    const Case cases[] = {{5, 3, "2"}, {-1, 3, "0"}, {1, 3, "1"}, {7, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " with " << c.sources << " sources");
        IniText ini;
        ini.Global("indexworkingfolder", c.stored);
        for (int i = 0; i < c.sources; ++i) {
            const std::string s = "s" + std::to_string(i);
            ini.Source(s, Folder(s)).Task(s, "b0", Folder("out" + s));
        }
        WriteIni(ini);
        auto program = Start();
        ASSERT_TRUE(WaitForWindow(*program));
        CloseAndWait(*program);

        EXPECT_EQ(program->ExitStatus(), 0);
        EXPECT_EQ(IniValue("/global/indexworkingfolder"), c.written);
    }
}

TEST_F(StartupTest, AMissingSettingsFileIsNoErrorAndTheCloseWritesOne)
{
    auto program = Start();
    ASSERT_TRUE(WaitForWindow(*program));
    // Checked while the window is up: the start alone must not create the file, so the values
    // below come from the close.
    EXPECT_FALSE(PathExists(IniPath()));
    CloseAndWait(*program);

    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(IniValue("/global/elapsed"), "0");
    EXPECT_EQ(IniValue("/global/indexworkingfolder"), "0");
}

TEST_F(StartupTest, TheProgramRunsAtIdlePriority)
{
    auto program = Start();
    ASSERT_TRUE(WaitForWindow(*program));

    const pid_t worker = program->WorkerPid();
    // For ioprio_get a process id of 0 means the caller, so without this check the test could
    // measure itself.
    ASSERT_GT(worker, 0);
    EXPECT_EQ(NiceOf(worker), 19);
    // Best-effort class (2) at its lowest level (7), not the idle class.
    const long ioPriority = syscall(SYS_ioprio_get, 1 /* a process */, worker);
    // The class sits from bit 13 upwards and the level in the low bits: (2 << 13) | 7 is 16391,
    // which splits back into 2 and 7. A failed call returns -1 and fails here.
    EXPECT_EQ(ioPriority >> 13, 2);
    EXPECT_EQ(ioPriority & 0xff, 7);
    CloseAndWait(*program);
}

TEST_F(StartupTest, ASecondStartShowsTheHiddenFirstWindowAndEndsWithoutTouchingTheSettings)
{
    WriteIni(IniText().Global("elapsed", 3).Source("s0", Folder("s0")).Task("s0", "b0", Folder("out")));
    auto first = Start();
    ASSERT_TRUE(WaitForWindow(*first));
    desktop.RequestMinimise(desktop.FindClient(WindowTitle()));
    ASSERT_TRUE(PollUntil([&] { return desktop.StateOf(WindowTitle()) == ClientState::Absent; }))
        << "the first window did not hide";
    ASSERT_TRUE(WaitForIdleTrayIcon(*first));  // hiding put the icon into the tray
    // Taken once the window is hidden, so a write during the hiding would not be blamed on the
    // second start.
    const std::string settingsBefore = ReadFile(IniPath());
    struct stat before;
    ASSERT_EQ(stat(IniPath().utf8_str(), &before), 0);

    WindowEventLog log;
    auto second = Start();
    ASSERT_TRUE(second->WaitForExit());
    EXPECT_EQ(second->ExitStatus(), 255);
    ASSERT_TRUE(PollUntil([&] { return desktop.StateOf(WindowTitle()) == ClientState::Normal; }))
        << "the first window was not shown again: state " << int(desktop.StateOf(WindowTitle()));

    // The second process made no window and no tray icon of its own, and left the file alone.
    const std::vector<WindowEventLog::Entry> seen = log.Read();
    EXPECT_EQ(WindowEventLog::Count(seen, WindowEventLog::Kind::Embedded), 0);
    EXPECT_EQ(WindowEventLog::Count(seen, WindowEventLog::Kind::Managed), 1);  // the first window, back
    struct stat after;
    ASSERT_EQ(stat(IniPath().utf8_str(), &after), 0);
    EXPECT_EQ(ReadFile(IniPath()), settingsBefore);
    // The times are compared as well as the text, since a rewrite with equal content would pass
    // the check above.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(first->IsRunning());
    CloseAndWait(*first);
    EXPECT_EQ(first->ExitStatus(), 0);
}

TEST_F(StartupTest, AnUnknownArgumentIsNamedAndNoWindowStarts)
{
    // Opened before the start so that a window shown only briefly would be counted too.
    WindowEventLog log;
    auto program = Start({"--frobnicate"});
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitStatus(), 2);
    EXPECT_NE(program->Stderr().find("frobnicate"), std::string::npos) << program->Stderr();
    EXPECT_EQ(WindowEventLog::Count(log.Read(), WindowEventLog::Kind::Managed), 0);
    EXPECT_FALSE(PathExists(IniPath()));
}

}  // namespace
