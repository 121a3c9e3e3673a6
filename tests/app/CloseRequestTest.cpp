// Ending a session of the real program: the window manager's close request and the signals
// of a session's end all make the exit run, save the minute counter and write the file.
#include "AppFixture.h"

#include "text/ProgramName.h"
#include "text/Texts.h"

#include <wx/filename.h>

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

TEST_F(CloseRequestTest, ASignalWhileADialogIsOpenDismissesItAndClosesAsUsual)
{
    struct Case {
        const char* name;
        const char* keys;    // from the focused Hide button
        wxString dialogTitle;
    };
    const Case cases[] = {
        // switching on clearing shows a warning message box
        {"message box", "Tab Tab Tab space", Tr(texts::WarningCaption)},
        // Add in the source row asks for a folder
        {"folder dialog", "alt+a", Tr(texts::AddSourcePrompt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxFileName::Rmdir(Folder("out0"), wxPATH_RMDIR_RECURSIVE);
        WriteFile(Folder("s0/a.txt"), "a");
        WriteIni(IniText()
                     .Global("elapsed", 2)
                     .Source("s0", Folder("s0"))
                     .Task("s0", "b0", Folder("out0"), {{"checkboxexit", "1"}}));
        auto program = Start();
        ASSERT_TRUE(WaitForWindow(*program));
        ASSERT_TRUE(WaitForIdleTrayIcon(*program));
        const std::string open = "xdotool windowactivate --sync " + std::to_string(desktop.FindClient(WindowTitle())) +
                                 " key --delay 30 " + c.keys;
        ASSERT_EQ(std::system(open.c_str()), 0);
        ASSERT_TRUE(PollUntil([&] { return desktop.FindClient(c.dialogTitle) != 0; })) << "no dialog";

        program->Signal(SIGTERM);
        // Nobody answers the dialog: the program ends by itself.
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(20))) << "the dialog held the close";

        EXPECT_FALSE(program->KilledBySignal());
        EXPECT_EQ(program->ExitStatus(), 0);
        EXPECT_EQ(IniValue("/global/elapsed"), "2") << "the settings were not written";
        EXPECT_EQ(ReadFile(Folder("out0/a.txt")), "a") << "no exit run";
        const std::string ini = ReadFile(IniPath());
        size_t paths = 0;
        for (size_t at = ini.find("path="); at != std::string::npos; at = ini.find("path=", at + 1))
            ++paths;
        EXPECT_EQ(paths, 2u) << "a dismissed folder dialog added a folder:\n" << ini;
    }
}

TEST_F(CloseRequestTest, ASignalEndsTheProgramWhileTheStartRunsErrorBoxIsOpenAndTheWindowIsInTheTray)
{
    // The start run hides the window to the tray; its error about the missing source then
    // opens a message box with no shown window to belong to. The close makes an exit run
    // whose own error must not open another box that nobody answers.
    WriteIni(IniText()
                 .Global("elapsed", 3)
                 .Source("s0", Folder("gone"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Source("s1", Folder("gone too"))
                 .Task("s1", "b0", Folder("out1"), {{"checkboxexit", "1"}}));
    auto program = Start();
    // The framework's log titles its error box after the program.
    const wxString boxTitle = wxString(program::Name) + " Error";
    ASSERT_TRUE(PollUntil([&] { return desktop.FindClient(boxTitle) != 0 || !program->IsRunning(); }))
        << "no message box";
    ASSERT_TRUE(program->IsRunning());

    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(20))) << "the message box held the close";

    EXPECT_FALSE(program->KilledBySignal());
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(IniValue("/global/elapsed"), "3") << "the settings were not written";
    EXPECT_EQ(IniValue("/workingfolders/s1/backupfolders/b0/statustext"), ErrorOrEmptyMessage(Folder("gone too")))
        << "no exit run";
    EXPECT_NE(program->Stderr().find(Folder("gone too").utf8_string()), std::string::npos)
        << "the exit run's error was not reported:\n" << program->Stderr();
}

}  // namespace
