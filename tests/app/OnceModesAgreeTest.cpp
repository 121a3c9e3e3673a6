// The two once modes, with the window and on the console, tell a run the same way: every
// failure of every task on stderr (also of a task whose "No warnings" is on), the same summary
// line per task on stdout, and the same exit status.
#include "AppFixture.h"

#include <wx/filename.h>

#include <regex>
#include <sstream>

namespace {

class OnceModesAgreeTest : public AppFixture {
protected:
    // The lines of `text` that name a folder below the working folder.
    std::vector<std::string> LinesNamingTheFixture(const std::string& text) const
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.find(work.Path().utf8_string()) != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }
    // A summary line without its end time, which differs from one run to the next.
    static std::string WithoutTime(const std::string& line)
    {
        return std::regex_replace(line, std::regex("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?"), "<time>");
    }

    struct Told {
        int status = -1;
        std::vector<std::string> failures;
        std::vector<std::string> summaries;
    };
    Told RunOnce(bool withWindow)
    {
        wxFileName::Rmdir(Folder("out0"), wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(Folder("out1"), wxPATH_RMDIR_RECURSIVE);
        // A folder in each backup where the source has a file: that copy fails.
        for (const char* out : {"out0", "out1"})
            WriteFile(Folder(out) + "/blocked.txt/inner.txt", "in the way");
        auto program = withWindow ? Start({"--once"})
                                  : std::make_unique<ProgramRun>(work.Path(), std::vector<std::string>{"--once"},
                                                                 std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"});
        Told told;
        if (!program->WaitForExit(std::chrono::seconds(120)))
            return told;
        told.status = program->ExitStatus();
        told.failures = LinesNamingTheFixture(program->Stderr());
        for (const std::string& line : LinesNamingTheFixture(program->Stdout()))
            told.summaries.push_back(WithoutTime(line));
        return told;
    }
};

TEST_F(OnceModesAgreeTest, BothOnceModesTellTheSameFailuresSummariesAndStatus)
{
    WriteFile(Folder("src/a.txt"), "a");
    WriteFile(Folder("src/blocked.txt"), "b");
    WriteIni(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}, {"quiet", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxstart", "1"}, {"quiet", "0"}}));

    const Told console = RunOnce(false);
    const Told window = RunOnce(true);

    EXPECT_EQ(1, console.status);
    EXPECT_EQ(console.status, window.status);
    // One failed copy per task, the quiet task's among them.
    ASSERT_EQ(2u, console.failures.size());
    for (size_t i = 0; i < console.failures.size(); ++i) {
        const std::string backup = Folder(i == 0 ? "out0" : "out1").utf8_string() + "/blocked.txt";
        EXPECT_NE(std::string::npos, console.failures[i].find(backup)) << console.failures[i];
    }
    EXPECT_EQ(console.failures, window.failures);
    ASSERT_EQ(2u, console.summaries.size());
    EXPECT_NE(std::string::npos, console.summaries[0].find("1 copied, 0 deleted, 1 errors")) << console.summaries[0];
    EXPECT_EQ(console.summaries, window.summaries);
    EXPECT_EQ("a", ReadFile(Folder("out1/a.txt")));
}

}  // namespace
