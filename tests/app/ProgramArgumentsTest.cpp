// The command line as a scheduler or a user types it: help and the version are printed and
// nothing else happens; an argument the program does not know ends it at once with the usage
// on stderr and status 2. Either way nothing is backed up and Brisvane.ini stays as it was, in
// the window's front end and on the console alike.
#include "AppFixture.h"

#include "text/JournalTexts.h"
#include "text/ProgramName.h"
#include "text/Texts.h"

namespace {

class ProgramArgumentsTest : public AppFixture {
};

TEST_F(ProgramArgumentsTest, HelpVersionAndUnknownArgumentsEndAtOnceTouchingNothing)
{
    const std::string usage = Tr(texts::Usage).utf8_string() + "\n";
    const std::string version = program::WindowTitle().utf8_string() + "\n";
    const auto onceOnly = [](const char* argument) { return OnceOnlyArgumentMessage(argument).utf8_string() + "\n"; };
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;  // the start of stderr
    };
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--once", "--help"}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"--once", "--no-window", "--dryrun"}, 2, "", "Unknown argument: --dryrun\n" + usage},
        {{"--once", "--task"}, 2, "", "Unknown argument: --task\n" + usage},
        {{"--dry-run"}, 2, "", onceOnly("--dry-run") + usage},
        {{"--no-window", "--task", "/b"}, 2, "", onceOnly("--task") + usage},
        {{"--ONCE"}, 2, "", "Unknown argument: --ONCE\n" + usage},
        {{"-O"}, 2, "", "Unknown argument: -O\n" + usage},
        {{"--once=yes"}, 2, "", "Unknown argument: --once=yes\n" + usage},
        {{"--", "now"}, 2, "", "Unknown argument: now\n" + usage},
        // Named by its own bytes, also when they are not UTF-8.
        {{"--caf\xe9"}, 2, "", "Unknown argument: --caf\xe9\n" + usage},
    };
    struct FrontEnd {
        const char* name;
        std::vector<std::string> environment;
    };
    const FrontEnd frontEnds[] = {{"with a display", {}}, {"without a display", {"DISPLAY", "WAYLAND_DISPLAY"}}};

    WriteFile(Folder("src/a.txt"), "a");
    WriteIni(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out"), {{"checkboxstart", "1"}, {"checkboxexit", "1"}}));
    const std::string settings = ReadFile(IniPath());
    for (const FrontEnd& frontEnd : frontEnds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(frontEnd.name) + ": " + c.arguments.back());
            ProgramRun program(work.Path(), c.arguments, frontEnd.environment);
            ASSERT_TRUE(program.WaitForExit(std::chrono::seconds(30))) << "the program went on";

            EXPECT_EQ(program.ExitStatus(), c.status);
            EXPECT_EQ(program.Stdout(), c.out);
            EXPECT_EQ(program.Stderr().substr(0, c.err.size()), c.err);
            EXPECT_FALSE(PathExists(Folder("out"))) << "a backup ran";
            EXPECT_EQ(ReadFile(IniPath()), settings);
        }
    }
}

}  // namespace
