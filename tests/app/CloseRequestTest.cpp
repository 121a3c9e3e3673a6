// Ending a session of the real program: the window manager's close request and the signals
// of a session's end all make the exit run, save the minute counter and write the file.
#include "AppFixture.h"

#include "text/Texts.h"

#include <csignal>
#include <cstdlib>

namespace {

class CloseRequestTest : public AppFixture {};

TEST_F(CloseRequestTest, ACloseRequestAndTheSignalsOfASessionEndAllCloseTheSameWay)
{
    struct Case {
        const char* name;
        int signal;  // 0: the window manager's close request
    };
    const Case cases[] = {{"close request", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(IniText()
                     .Global("elapsed", 6)
                     .Source("s0", Folder("gone"))
                     .Task("s0", "b0", Folder("out0"), {{"checkboxexit", "1"}})
                     .Task("s0", "b1", Folder("out1")));
        auto program = Start();
        ASSERT_TRUE(WaitForWindow(*program));
        // A close during the start run would cancel it and make no exit run.
        ASSERT_TRUE(WaitForIdleTrayIcon(*program));

        if (c.signal)
            program->Signal(c.signal);
        else
            desktop.RequestClose(desktop.FindClient(WindowTitle()));
        ASSERT_TRUE(program->WaitForExit()) << "the program did not end";

        EXPECT_EQ(program->ExitStatus(), 0);
        EXPECT_EQ(IniValue("/global/elapsed"), "6");
        EXPECT_EQ(IniValue("/workingfolders/s0/backupfolders/b0/statustext"), ErrorOrEmptyMessage(Folder("gone")))
            << "no exit run";
        EXPECT_NE(IniValue("/workingfolders/s0/backupfolders/b1/statustext"), ErrorOrEmptyMessage(Folder("gone")));
    }
}

TEST_F(CloseRequestTest, ASignalWhileADialogIsOpenClosesOnceTheDialogIsAnswered)
{
    WriteIni(IniText().Global("elapsed", 2).Source("s0", Folder("s0")).Task("s0", "b0", Folder("out0")));
    auto program = Start();
    ASSERT_TRUE(WaitForWindow(*program));
    ASSERT_TRUE(WaitForIdleTrayIcon(*program));
    // From the focused Hide button to the clearing box, whose switching on shows a warning.
    const std::string open = "xdotool windowactivate --sync " +
                             std::to_string(desktop.FindClient(WindowTitle())) + " key --delay 30 Tab Tab Tab space";
    ASSERT_EQ(std::system(open.c_str()), 0);
    ASSERT_TRUE(PollUntil([&] { return desktop.FindClient("Warning") != 0; })) << "no warning dialog";

    program->Signal(SIGTERM);
    ASSERT_TRUE(PollUntil([&] { return !program->IsRunning() || desktop.FindClient("Warning") != 0; }));
    const std::string answer =
        "xdotool windowactivate --sync " + std::to_string(desktop.FindClient("Warning")) + " key Return";
    ASSERT_EQ(std::system(answer.c_str()), 0);
    ASSERT_TRUE(program->WaitForExit());

    EXPECT_FALSE(program->KilledBySignal());
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(IniValue("/workingfolders/s0/backupfolders/b0/checkboxclear"), "1");
    EXPECT_EQ(IniValue("/global/elapsed"), "2");
}

}  // namespace
