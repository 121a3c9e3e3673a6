// The once mode of the real program with a display: one run of the tasks due at start or
// exit, the window shown meanwhile, then the end with the run's exit status and the settings
// file as it was.
#include "AppFixture.h"

#include "app/ShowChannel.h"
#include "platform/InstanceLock.h"
#include "text/ProgramName.h"
#include "text/Texts.h"

#include <wx/utils.h>

namespace {

using Kind = WindowEventLog::Kind;

class OnceModeTest : public AppFixture {
protected:
    // Position of the first entry of `kind`, or -1.
    static int FirstOf(const std::vector<WindowEventLog::Entry>& entries, Kind kind)
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == kind)
                return int(i);
        }
        return -1;
    }
};

TEST_F(OnceModeTest, WithNoSourcesTheWindowIsShownNothingRunsAndTheStatusIs2)
{
    for (const char* argument : {"--once", "-o"}) {
        SCOPED_TRACE(argument);
        WriteIni(IniText().Global("elapsed", 4).Global("indexworkingfolder", 3));
        const std::string settings = ReadFile(IniPath());
        WindowEventLog log;

        auto program = Start({argument});
        ASSERT_TRUE(program->WaitForExit());

        EXPECT_EQ(program->ExitStatus(), 2);
        EXPECT_NE(program->Stderr().find(work.Path().utf8_string()), std::string::npos) << program->Stderr();
        const std::vector<WindowEventLog::Entry> seen = log.Read();
        EXPECT_EQ(WindowEventLog::Count(seen, Kind::Managed), 1) << "the window was not shown";
        EXPECT_EQ(WindowEventLog::Count(seen, Kind::Embedded), 0) << "a run set the tray icon";
        EXPECT_EQ(ReadFile(IniPath()), settings);
    }
}

TEST_F(OnceModeTest, WithoutASettingsFileNoneIsWritten)
{
    auto program = Start({"--once"});
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitStatus(), 2);
    EXPECT_FALSE(PathExists(IniPath()));
}

TEST_F(OnceModeTest, TheWindowShowsTheRunOnceItIsMappedAndTheSettingsFileStaysAsItWas)
{
    WriteIni(IniText()
                 .Global("elapsed", 11)
                 .Source("s0", Folder("gone"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxexit", "1"}}));
    const std::string settings = ReadFile(IniPath());
    WindowEventLog log;

    auto program = Start({"--once"});
    ASSERT_TRUE(program->WaitForExit());

    EXPECT_EQ(program->ExitStatus(), 1) << "the source is missing";
    // The run starts before the window is made: its error still reaches the user.
    EXPECT_NE(program->Stderr().find(Folder("gone").utf8_string()), std::string::npos) << program->Stderr();
    const std::vector<WindowEventLog::Entry> seen = log.Read();
    ASSERT_EQ(WindowEventLog::Count(seen, Kind::Managed), 1);
    ASSERT_EQ(WindowEventLog::Count(seen, Kind::Embedded), 1) << "the run never set the tray icon";
    EXPECT_LT(FirstOf(seen, Kind::Managed), FirstOf(seen, Kind::Embedded));
    // The tasks ran (their error texts) but nothing of it reached the file.
    EXPECT_EQ(ReadFile(IniPath()), settings);
    EXPECT_FALSE(PathExists(Folder("out0")));
    EXPECT_TRUE(desktop.TrayIcons().empty());
}

// A scheduled run never waits on a person: with "No warnings" off, the error of a source that
// is not there goes to stderr, no message box opens, and the program ends by itself.
TEST_F(OnceModeTest, ErrorsGoToStderrAndNeverHoldTheEndWithAMessageBox)
{
    struct Case {
        const char* name;
        const char* when;  // the task's due key
    };
    const Case cases[] = {{"due at start", "checkboxstart"}, {"due at exit", "checkboxexit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(IniText()
                     .Source("s0", Folder("gone"))
                     .Task("s0", "b0", Folder("out0"), {{c.when, "1"}, {"quiet", "0"}}));
        WindowEventLog log;

        auto program = Start({"--once"});
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(60))) << "the program waits on someone";

        EXPECT_EQ(program->ExitStatus(), 1);
        const std::string error = "Can not enumerate files in directory '" + Folder("gone").utf8_string() + "'";
        EXPECT_NE(program->Stderr().find(error), std::string::npos) << program->Stderr();
        EXPECT_EQ(WindowEventLog::Count(log.Read(), Kind::Managed), 1) << "a window beside the main window";
    }
}

// Once mode ends the process at once after its run: what other programs and later starts
// could trip over (the instance lock, the show channel's socket, the tray icon) is gone first.
TEST_F(OnceModeTest, EndingAtOnceLeavesNoLockNoSocketAndNoTrayIconBehind)
{
    WriteFile(Folder("src") + "/a.txt", "a");
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}}));
    const wxString login = wxGetUserId();
    const wxString socket = ShowChannel::SocketPath(login);
    ASSERT_FALSE(socket.empty());
    WindowEventLog log;

    auto program = Start({"--once"});
    ASSERT_TRUE(program->WaitForExit());

    EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
    EXPECT_TRUE(PathExists(Folder("out0") + "/a.txt"));
    EXPECT_EQ(WindowEventLog::Count(log.Read(), WindowEventLog::Kind::Managed), 1) << "the window was not shown";
    InstanceLock lock(program::InstanceName(login).utf8_string(), "test");
    EXPECT_EQ(lock.GetState(), InstanceLock::State::Taken) << lock.Problem();
    EXPECT_FALSE(PathExists(socket)) << socket;
    EXPECT_TRUE(desktop.TrayIcons().empty());
}

}  // namespace
