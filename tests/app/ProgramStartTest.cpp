// How the program starts before any window exists: the console's once mode never loads the
// window's libraries, a start without a display says why it cannot show a window, and a
// program whose window module is missing still runs the due backups on the console.
#include "AppFixture.h"

#include "text/Texts.h"

#include <wx/filename.h>

#include <csignal>

#include <sys/stat.h>

namespace {

class ProgramStartTest : public AppFixture {
protected:
    void WriteOneTask()
    {
        WriteFile(Folder("src/a.txt"), "a");
        WriteIni(IniText().Source("s0", Folder("src")).Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}}));
    }
    static bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ProgramStartTest, OnceModeOnTheConsoleLoadsNoWindowLibraries)
{
    WriteOneTask();
    // The dynamic loader names every library it loads on stderr.
    ProgramRun program(work.Path(), {"--once", "--no-window"}, {"LD_DEBUG=files"});
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitStatus(), 0) << program.Stderr();
    EXPECT_EQ(ReadFile(Folder("out/a.txt")), "a");
    const std::string loaded = program.Stderr();
    EXPECT_TRUE(Contains(loaded, "libwx_baseu")) << "the loader's report is there";
    for (const char* library : {"libgtk-3", "libgdk-3", "libwx_gtk3u_core", "brisvane-window"})
        EXPECT_FALSE(Contains(loaded, library)) << library;
}

TEST_F(ProgramStartTest, WithoutADisplayTheWindowedStartSaysWhyAndEnds)
{
    WriteOneTask();
    ProgramRun program(work.Path(), {}, {"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_FALSE(program.KilledBySignal());
    EXPECT_EQ(program.ExitStatus(), 1);
    EXPECT_TRUE(Contains(program.Stderr(), Tr(texts::NoDisplay).utf8_string())) << program.Stderr();
    EXPECT_FALSE(PathExists(Folder("out")));
}

TEST_F(ProgramStartTest, AProgramWithoutAUsableWindowModuleRunsOnceModeOnTheConsole)
{
    struct Case {
        const char* name;
        const char* module;  // the module file beside the program, or null for none
    };
    // A damaged module is found, so once mode has started its run before loading it fails.
    const Case cases[] = {{"missing", nullptr}, {"damaged", "not a shared object"}};
    const std::string missing = WindowModuleMissingMessage("").utf8_string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program file alone, as a broken installation would leave it.
        ScratchDir lone;
        const std::string copy = (lone / "brisvane").utf8_string();
        ASSERT_TRUE(wxCopyFile(BRISVANE_BINARY, copy));
        ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
        if (c.module)
            WriteFile(lone / "brisvane-window.so", c.module);
        wxFileName::Rmdir(Folder("out"), wxPATH_RMDIR_RECURSIVE);

        WriteOneTask();
        ProgramRun once(work.Path(), {"--once"}, {}, copy);
        ASSERT_TRUE(once.WaitForExit());
        EXPECT_EQ(once.ExitStatus(), 0) << once.Stderr();
        EXPECT_TRUE(Contains(once.Stderr(), missing)) << once.Stderr();
        EXPECT_EQ(ReadFile(Folder("out/a.txt")), "a");
        // The console's summary of the task (the cancelled early run may have copied the file).
        const std::string summary = (Folder("src") + "->" + Folder("out") + ": ").utf8_string();
        EXPECT_TRUE(Contains(once.Stdout(), summary)) << once.Stdout();
        EXPECT_TRUE(Contains(once.Stdout(), "0 errors.")) << once.Stdout();

        ProgramRun windowed(work.Path(), {}, {}, copy);
        ASSERT_TRUE(windowed.WaitForExit());
        EXPECT_EQ(windowed.ExitStatus(), 1);
        EXPECT_TRUE(Contains(windowed.Stderr(), missing)) << windowed.Stderr();
    }
}

}  // namespace

namespace {

class QuietWindowTest : public AppFixture {};

// GTK and the libraries below it print their faults (a widget drawn with a negative size,
// critical warnings) on stderr: a session of the window prints nothing there.
TEST_F(QuietWindowTest, AWindowSessionThatHidesToTheTrayAndComesBackForTheExitRunPrintsNothing)
{
    WriteFile(Folder("src/a.txt"), "a");
    WriteIni(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxexit", "1"}}));
    auto program = Start();
    // The start run hides the window to the tray and puts the idle icon there when done.
    ASSERT_TRUE(WaitForIdleTrayIcon(*program));
    ASSERT_EQ(desktop.StateOf(WindowTitle()), ClientState::Absent);
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->WaitForExit());

    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(ReadFile(Folder("out1/a.txt")), "a") << "no exit run";
    EXPECT_EQ(program->Stderr(), "");
}

}  // namespace
