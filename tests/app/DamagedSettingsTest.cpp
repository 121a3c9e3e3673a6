// Once mode over a Brisvane.ini that was damaged or edited by hand: the run is never held up,
// what reading found is told once on stderr, the task group found twice copies but does not
// clear, and the file is left exactly as it was.
#include "AppFixture.h"

#include "text/SettingsTexts.h"

namespace {

class DamagedSettingsTest : public AppFixture {
protected:
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DamagedSettingsTest, OnceModeTellsStderrOnceRunsAndNeverClearsAGroupFoundTwice)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        bool twice;  // the task group appears twice
    };
    const Case cases[] = {
        {"console", {"--once"}, {"DISPLAY", "WAYLAND_DISPLAY"}, true},
        {"window", {"--once"}, {}, true},
        {"console, the group once: it clears", {"--once"}, {"DISPLAY", "WAYLAND_DISPLAY"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Folder("src/a.txt"), "a");
        WriteFile(Folder("out/old-orphan.txt"), "kept");
        SetAge(Folder("out/old-orphan.txt"), 90L * 24 * 3600);
        const std::string task = "[workingfolders/s0/backupfolders/b0]\n";
        const std::string ini = "# r\xE9sum\xE9\n[workingfolders/s0]\npath=" + Folder("src").utf8_string() + "\n" +
                                task + "path=" + Folder("out").utf8_string() + "\ncheckboxstart=1\ncheckboxclear=1\n"
                                "textctrlclear=0\n=empty key\n" + (c.twice ? task : std::string("[other]\n")) +
                                "path=" + Folder("out").utf8_string() + "\n";
        WriteFile(IniPath(), ini);

        auto program = std::make_unique<ProgramRun>(work.Path(), c.arguments, c.environment);
        ASSERT_TRUE(program->WaitForExit(std::chrono::seconds(60))) << "a damaged file must not hold up the run";
        const std::string err = program->Stderr();
        EXPECT_EQ(Count(err, SettingsProblemsHeading(IniPath()).utf8_string()), 1u) << err;
        EXPECT_EQ(Count(err, IniLineNotUtf8(1).utf8_string()), 1u) << err;
        EXPECT_EQ(Count(err, IniLineMadeComment(9).utf8_string()), 1u) << err;
        EXPECT_EQ(ReadFile(Folder("out/a.txt")), "a");
        EXPECT_EQ(PathExists(Folder("out/old-orphan.txt")), c.twice) << "held from clearing until the file is mended";
        EXPECT_EQ(ReadFile(IniPath()), ini) << "once mode writes nothing back";
    }
}

}  // namespace
