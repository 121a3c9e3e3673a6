// The real program copying trees: the once run, the start run, the exit run, and a close or
// a signal in the middle of a long run.
#include "AppFixture.h"

#include "FileTree.h"
#include "text/Texts.h"

#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Each test builds a source tree and a settings file, runs the real program on them and judges it
// by what it shows and leaves behind.
class CopyingRunTest : public AppFixture {
protected:
    wxString TaskStatus(const char* source, const char* task) const
    {
        // The tests ask for this only after the program has ended, when the session's settings
        // have been written.
        return IniValue(wxString("/workingfolders/") + source + "/backupfolders/" + task + "/statustext");
    }
    static int Copied(const wxString& summary)
    {
        // "300 copied, ..." gives 300. A text that does not start with a number, such as an empty
        // status, leaves -1, which fails every check made on the count.
        int copied = -1;
        std::sscanf(summary.utf8_str(), "%d copied,", &copied);
        return copied;
    }
    bool BusyIconShown() const
    {
        const std::vector<TrayIconView> icons = desktop.TrayIcons();
        // Exactly one icon is required, so a second icon left beside the busy one does not pass.
        return icons.size() == 1 && icons[0].picture == TrayPicture::Busy;
    }
    // Presses Backup Now with the keyboard: it comes just before the focused Hide button.
    void PressBackupNow() const
    {
        // --sync waits until the window is active; without it the keys could go to another window.
        // The single step back relies on the tab order, so moving a button in the window can break
        // this.
        const std::string keys = "xdotool windowactivate --sync " +
                                 std::to_string(desktop.FindClient(WindowTitle())) + " key shift+Tab space";
        ASSERT_EQ(std::system(keys.c_str()), 0);
    }
};

TEST_F(CopyingRunTest, OnceModeMirrorsTheDueTasksWithTheWindowAndTheBusyIconShown)
{
    // The large tree keeps the run going long enough for the polling below to catch the busy icon.
    MakeTree(Folder("src"), 20000);
    MakeTree(Folder("other"), 5);
    // Three kinds of task: out0 is due at the start, out1 at the exit with its timer off, and out2
    // by its timer alone. A once run must do the first two and leave the third.
    WriteIni(IniText()
                 .Global("elapsed", 60)
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxexit", "1"}, {"checkboxevery", "0"}})
                 .Source("s1", Folder("other"))
                 .Task("s1", "b0", Folder("out2"), {{"textctrlevery", "1"}}));
    // Compared byte for byte at the end: a once run must store neither a status text nor the
    // minute counter.
    const std::string settings = ReadFile(IniPath());

    auto program = Start({"--once"});
    bool busyWithWindowShown = false;
    PollUntil([&] {
        // Once seen, the state stays true, while the polling goes on until the program ends. A
        // timeout is caught by the check that follows.
        busyWithWindowShown = busyWithWindowShown ||
                              (BusyIconShown() && desktop.StateOf(WindowTitle()) == ClientState::Normal);
        return !program->IsRunning();
    }, std::chrono::seconds(60));
    ASSERT_FALSE(program->IsRunning());

    EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
    EXPECT_TRUE(busyWithWindowShown) << "no busy icon while the window was shown";
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out0")));
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out1")));
    EXPECT_FALSE(PathExists(Folder("out2"))) << "a task due only by the timer ran";
    EXPECT_TRUE(desktop.TrayIcons().empty());
    EXPECT_EQ(ReadFile(IniPath()), settings);
}

TEST_F(CopyingRunTest, AStartRunHidesTheWindowAndMirrorsTheTree)
{
    MakeTree(Folder("src"), 300);
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    auto program = Start();
    // The idle icon marks the end of the start run, so the copy is complete when it is compared.
    ASSERT_TRUE(WaitForIdleTrayIcon(*program));

    EXPECT_EQ(desktop.StateOf(WindowTitle()), ClientState::Absent);
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitStatus(), 0);
    // The task has no exit option, so the count still comes from the start run.
    EXPECT_EQ(Copied(TaskStatus("s0", "b0")), 300);
}

TEST_F(CopyingRunTest, TheExitRunRunsOnce)
{
    MakeTree(Folder("src"), 40);
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxexit", "1"}}));
    auto program = Start();
    ASSERT_TRUE(WaitForWindow(*program));
    // A close that arrives during the start run would cancel it, and no exit run would follow.
    ASSERT_TRUE(WaitForIdleTrayIcon(*program));
    CloseAndWait(*program);

    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_TRUE(IsMirrored(Folder("src"), Folder("out")));
    // A second exit run would have found nothing to copy.
    EXPECT_EQ(Copied(TaskStatus("s0", "b0")), 40);
}

TEST_F(CopyingRunTest, ACloseOrASignalInTheMiddleOfALongRunCancelsItAndSavesTheSession)
{
    // Enough files that the close arrives long before the copying is done. The small tree belongs
    // to a task with the exit option, so its target folder shows whether an exit run took place.
    MakeTree(Folder("src"), 30000);
    MakeTree(Folder("small"), 3);
    for (const char* how : {"close request", "SIGTERM"}) {
        SCOPED_TRACE(how);
        // Written anew in each round, because the session before has saved its status text into
        // the file.
        WriteIni(IniText()
                     .Global("elapsed", 8)
                     .Source("s0", Folder("src"))
                     .Task("s0", "b0", Folder("out"))
                     .Source("s1", Folder("small"))
                     .Task("s1", "b0", Folder("outsmall"), {{"checkboxexit", "1"}}));
        auto program = Start();
        ASSERT_TRUE(WaitForWindow(*program));
        ASSERT_TRUE(WaitForIdleTrayIcon(*program));
        PressBackupNow();
        // In the middle of copying: the first file is there.
        ASSERT_TRUE(PollUntil([&] { return PathExists(Folder("out") + "/d0/f0.dat") || !program->IsRunning(); }) &&
                    program->IsRunning())
            << "the run did not start";

        if (std::string(how) == "SIGTERM")
            program->Signal(SIGTERM);
        else
            desktop.RequestClose(desktop.FindClient(WindowTitle()));
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(60)));

        // The signal must be turned into an ordinary close; a process ended by the signal itself
        // would have saved nothing.
        EXPECT_FALSE(program->KilledBySignal());
        EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
        // AddressSanitizer reports on standard error, so in a build that uses it this also checks
        // memory use while a run is being cancelled.
        EXPECT_EQ(program->Stderr().find("AddressSanitizer"), std::string::npos) << program->Stderr();
        const int copied = Copied(TaskStatus("s0", "b0"));
        // The two bounds together prove a cancelled run whose status was saved: -1 would mean no
        // summary, 30000 a run that reached its end.
        EXPECT_GT(copied, 0);
        EXPECT_LT(copied, 30000) << "the run was not cancelled";
        EXPECT_FALSE(PathExists(Folder("outsmall"))) << "an exit run after the cancelled run";
        EXPECT_EQ(IniValue("/global/elapsed"), "8");
        // The next round waits for the first copied file as its sign that copying has begun; one
        // left from this round would satisfy it at once.
        std::filesystem::remove_all(Folder("out").utf8_string());
    }
}

TEST_F(CopyingRunTest, ASignalDuringTheStartRunEndsTheSessionOnceTheRunHasStopped)
{
    MakeTree(Folder("src"), 30000);
    MakeTree(Folder("small"), 3);
    WriteIni(IniText()
                 .Global("elapsed", 12)
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}})
                 .Source("s1", Folder("small"))
                 .Task("s1", "b0", Folder("outsmall"), {{"checkboxexit", "1"}}));
    // The start run comes before the program's event loop.
    auto program = Start();
    // The first copied file shows that the start run is under way. The second condition ends the
    // wait early if the program stops by itself, and the test then fails.
    ASSERT_TRUE(PollUntil([&] { return PathExists(Folder("out") + "/d0/f0.dat") || !program->IsRunning(); }) &&
                program->IsRunning());
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(60)));

    EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
    EXPECT_EQ(program->Stderr().find("AddressSanitizer"), std::string::npos) << program->Stderr();
    const int copied = Copied(TaskStatus("s0", "b0"));
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, 30000) << "the start run was not cancelled";
    // The second source has only an exit task, so this folder would exist only if the close had
    // gone on to an exit run.
    EXPECT_FALSE(PathExists(Folder("outsmall"))) << "an exit run after the cancelled run";
    EXPECT_EQ(IniValue("/global/elapsed"), "12");
}

TEST_F(CopyingRunTest, ASignalDuringTheOnceRunStopsItSaysSoAndLeavesTheSettingsFileAsItWas)
{
    MakeTree(Folder("src"), 30000);
    WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    const std::string settings = ReadFile(IniPath());
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        int signal;
    };
    // With the window, and on the console where nobody is logged in (kill, Ctrl+C, hang-up).
    const Case cases[] = {{"window", {"LC_ALL=C"}, SIGTERM},
                          {"console, SIGTERM", {"LC_ALL=C", "DISPLAY", "WAYLAND_DISPLAY"}, SIGTERM},
                          {"console, SIGINT", {"LC_ALL=C", "DISPLAY", "WAYLAND_DISPLAY"}, SIGINT},
                          {"console, SIGHUP", {"LC_ALL=C", "DISPLAY", "WAYLAND_DISPLAY"}, SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old copies would make the wait below succeed before this round has copied anything.
        wxFileName::Rmdir(Folder("out"), wxPATH_RMDIR_RECURSIVE);
        // Built directly, since each case brings its own environment.
        ProgramRun program(work.Path(), {"--once"}, c.environment);
        ASSERT_TRUE(PollUntil([&] { return PathExists(Folder("out") + "/d0/f0.dat") || !program.IsRunning(); }) &&
                    program.IsRunning());
        program.Signal(c.signal);
        ASSERT_TRUE(program.WaitForExit(std::chrono::seconds(60)));

        // A stopped once run reports failure to whoever started it, unlike a window session, which
        // ends with 0 when a signal closes it.
        EXPECT_EQ(program.ExitStatus(), 1) << program.Stderr();
        // The search is for the English text, which LC_ALL=C in every case provides.
        EXPECT_NE(program.Stderr().find("Cancelled."), std::string::npos) << program.Stderr();
        EXPECT_EQ(program.Stderr().find("AddressSanitizer"), std::string::npos) << program.Stderr();
        const std::vector<std::string> copies = FilesBelow(Folder("out"));
        EXPECT_LT(copies.size(), 30000u) << "the once run was not stopped";
        // The first ".dat" must be the end of the name. "f0.dat" has it at 2, which is 6 - 4; a
        // name with something added after ".dat", or without it, fails.
        for (const std::string& copy : copies)
            EXPECT_EQ(copy.find(".dat"), copy.size() - 4) << "a temporary file was left: " << copy;
        EXPECT_EQ(ReadFile(IniPath()), settings);
    }
}

}  // namespace
