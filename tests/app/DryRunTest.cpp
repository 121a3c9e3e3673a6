// The dry run and --task in once mode: a dry run lists what the due tasks would do and leaves
// every byte where it was (backup folders, their orphan records, Brisvane.ini, the journal),
// and what it lists is what the real run then does, as its journal tells; --task takes one
// task of the list, and a path no task has ends the start with status 2.
#include "AppFixture.h"
#include "JournalFields.h"

#include "engine/OrphanRecord.h"
#include "runs/JournalNames.h"
#include "text/JournalTexts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Runs the program without a display by default and checks three promises against the disk: a dry
// run changes nothing and predicts the real run, --task limits a run to one task, and a broken
// journal does not stop the copying. The main test builds a backup folder with MakeFixture, takes
// a Snapshot, does the dry run, and then lets the real run loose on the same untouched folder.
// JournalFileLines brings the journal into the form of the dry run's list so that the two can be
// compared line by line. XDG_STATE_HOME points into the scratch tree for each run, which keeps the
// journal there.
const std::vector<std::string> NoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

// Every entry below `root` with its kind, mode, time and content: equal snapshots mean not a
// byte, time or permission changed.
std::map<std::string, std::string> Snapshot(const wxString& root)
{
    std::map<std::string, std::string> entries;
    const fs::path top(root.utf8_string());
    // The iterator yields what lies below the root but not the root itself, and it does not follow
    // links to folders.
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        struct stat status {};
        // lstat describes a link itself and not its target. The access time is left out of the
        // state, as merely reading a file may change it.
        lstat(entry.path().c_str(), &status);
        std::ostringstream state;
        state << status.st_mode << ' ' << status.st_size << ' ' << status.st_mtim.tv_sec << '.' << status.st_mtim.tv_nsec;
        // Only regular files are read: a folder has no content to read, and opening a pipe could
        // block.
        if (S_ISREG(status.st_mode))
            state << ' ' << ReadFile(wxString::FromUTF8(entry.path().string()));
        entries[fs::relative(entry.path(), top).string()] = state.str();
    }
    return entries;
}

// The file lines of a journal, without their time field, sorted (the engine's file threads
// report in no fixed order).
std::vector<std::string> JournalFileLines(const std::string& journal)
{
    std::vector<std::string> lines;
    for (const std::vector<std::string>& fields : JournalFields(journal)) {
        if (fields.empty())
            continue;
        std::string line;
        for (const std::string& field : fields)
            line += (line.empty() ? "" : "\t") + field;
        // Keeps a line only if its first field is the word for one of these five actions. Other
        // journal lines have no counterpart in the dry run's list and would spoil the comparison.
        for (auto action : {engine::FileAction::CopiedNew, engine::FileAction::Replaced, engine::FileAction::Versioned,
                            engine::FileAction::Cleared, engine::FileAction::FolderRemoved}) {
            if (fields[0] == FileActionWord(action).utf8_string())
                lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

class DryRunTest : public AppFixture {
protected:
    DryRunTest() { fs::create_directories(State().utf8_string()); }

    wxString State() const { return Folder("state"); }
    wxString JournalFile() const { return State() + "/brisvane/journal.log"; }
    std::vector<std::string> Environment(bool display) const
    {
        std::vector<std::string> environment{"XDG_STATE_HOME=" + State().utf8_string()};
        if (!display)
            environment.insert(environment.end(), NoDisplay.begin(), NoDisplay.end());
        return environment;
    }
    // The check for the exit does not leave the caller, so the program is returned even after a
    // timeout, with the failure already recorded.
    std::unique_ptr<ProgramRun> Run(const std::vector<std::string>& arguments, bool display = false)
    {
        auto program = std::make_unique<ProgramRun>(work.Path(), arguments, Environment(display));
        EXPECT_TRUE(program->WaitForExit(std::chrono::seconds(60))) << "the program went on";
        return program;
    }

    // A backup folder with something for each kind of change: a new file, one whose time and
    // one whose size differ, one whose source is gone for long and one gone only lately, an
    // excluded one, and a folder whose source is gone.
    void MakeFixture()
    {
        // Taken once, so that the times set on a source and its copy below are equal to the
        // second.
        const std::int64_t now = std::int64_t(time(nullptr));
        WriteFile(Folder("src/new.txt"), "new");
        WriteFile(Folder("src/time.txt"), "same");
        WriteFile(Folder("out/time.txt"), "same");
        // Content and size agree here and only the time is 5000 seconds older, so a replacement
        // can be due to the time alone.
        SetTime(Folder("out/time.txt"), now - 5000);
        WriteFile(Folder("src/size.txt"), "longer now");
        WriteFile(Folder("out/size.txt"), "short");
        // The reverse case: equal times, but 10 bytes against 5, so only the size gives the change
        // away.
        SetTime(Folder("src/size.txt"), now - 7000);
        SetTime(Folder("out/size.txt"), now - 7000);
        WriteFile(Folder("src/kept.txt"), "kept");
        WriteFile(Folder("out/kept.txt"), "kept");
        // Same size and same time on both sides. This file must appear in no list.
        SetTime(Folder("src/kept.txt"), now - 9000);
        SetTime(Folder("out/kept.txt"), now - 9000);
        WriteFile(Folder("src/skip.tmp"), "excluded");
        // The source still exists but matches *.tmp, so this copy is treated like one whose source
        // is gone and is cleared when its days are over.
        WriteFile(Folder("out/skip.tmp"), "excluded");
        WriteFile(Folder("out/gone.txt"), "gone long ago");
        WriteFile(Folder("out/young.txt"), "gone lately");
        WriteFile(Folder("out/gonedir/inner.txt"), "gone with its folder");
        // 40 days are 3456000 seconds, beyond the 30 days of textctrlclear, which are 2592000. The
        // entry for young.txt is 86400 seconds old, one day, and so must survive.
        const std::int64_t longAgo = now - 40 * 86400;
        // The record is written ahead of the run because the waiting time counts from the recorded
        // time. Paths in it start with a slash and are relative to the backup folder.
        WriteFile(Folder("out") + "/" + engine::OrphanRecord::FileName,
                  engine::OrphanRecord::Encode({{"/gone.txt", longAgo},
                                                {"/skip.tmp", longAgo},
                                                {"/gonedir/inner.txt", longAgo},
                                                {"/young.txt", now - 86400}}));
        WriteIni(IniText()
                     .Source("s0", Folder("src"))
                     .Task("s0", "b0", Folder("out"),
                           {{"checkboxstart", "1"},
                            {"checkboxexclude", "1"},
                            {"textctrlexclude", "*.tmp"},
                            {"checkboxclear", "1"},
                            {"textctrlclear", "30"}})
                     .Task("s0", "b1", Folder("other"), {{"checkboxexit", "1"}}));
    }
    static void SetTime(const wxString& path, std::int64_t seconds)
    {
        // Sets access and modification time to whole seconds with no fraction, so that two files
        // given the same value compare as equal.
        const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        utimensat(AT_FDCWD, path.utf8_str(), times, 0);
    }
    static std::string Backup(const wxString& path) { return JournalName(path.utf8_string()); }
};

TEST_F(DryRunTest, ListsWhatTheRunThenDoesAndChangesNothing)
{
    for (const bool display : {false, true}) {
        SCOPED_TRACE(display ? "beside a display" : "without a display");
        // The second pass follows a real run that has changed the tree and written a journal, so
        // everything is built again from nothing.
        fs::remove_all(Folder("out").utf8_string());
        fs::remove_all(Folder("src").utf8_string());
        fs::remove_all(State().utf8_string());
        fs::create_directories(State().utf8_string());
        MakeFixture();
        const auto tree = Snapshot(Folder("out"));
        const std::string settings = ReadFile(IniPath());

        auto dry = Run({"--once", "--dry-run", "--task", Folder("out").utf8_string()}, display);
        EXPECT_EQ(Snapshot(Folder("out")), tree) << "the dry run changed the backup folder";
        EXPECT_EQ(ReadFile(IniPath()), settings);
        EXPECT_FALSE(PathExists(State() + "/brisvane")) << "the dry run wrote a journal";
        EXPECT_FALSE(PathExists(Folder("other")));
        const std::vector<std::string> out = LinesOf(dry->Stdout());
        // Heading and summary are the least there can be. With fewer than two lines, the range
        // below, which leaves out the first and the last, would be invalid.
        ASSERT_GE(out.size(), 2u) << dry->Stdout() << dry->Stderr();
        EXPECT_EQ(out.front(), Tr(texts::DryRunHeading).utf8_string());
        std::vector<std::string> listed(out.begin() + 1, out.end() - 1);  // the summary is last
        std::sort(listed.begin(), listed.end());

        // Runs on the very folder that the dry run left alone, so both start from the same state.
        // The list and the journal can then differ only if the prediction was wrong.
        auto real = Run({"--once", "--no-window", "--task", Folder("out").utf8_string()});
        EXPECT_EQ(real->ExitStatus(), dry->ExitStatus()) << real->Stderr();
        EXPECT_EQ(JournalFileLines(ReadFile(JournalFile())), listed);
        EXPECT_EQ(ReadFile(Folder("out/new.txt")), "new");
        EXPECT_EQ(ReadFile(Folder("out/size.txt")), "longer now");
        EXPECT_FALSE(PathExists(Folder("out/gone.txt")));
        EXPECT_FALSE(PathExists(Folder("out/gonedir")));
        EXPECT_TRUE(PathExists(Folder("out/young.txt")));

        // The kinds of changes the fixture holds are all there, and nothing else.
        std::vector<std::string> actionsAndPaths;
        // Joins the first field with all that follows the second tab and drops the field between
        // them: A, B and C separated by tabs become "A C".
        for (const std::string& line : listed) {
            const auto tab1 = line.find('\t');
            const auto tab2 = line.find('\t', tab1 + 1);
            actionsAndPaths.push_back(line.substr(0, tab1) + " " + line.substr(tab2 + 1));
        }
        const std::string copied = FileActionWord(engine::FileAction::CopiedNew).utf8_string() + " ";
        const std::string replaced = FileActionWord(engine::FileAction::Replaced).utf8_string() + " ";
        const std::string cleared = FileActionWord(engine::FileAction::Cleared).utf8_string() + " ";
        const std::string removed = FileActionWord(engine::FileAction::FolderRemoved).utf8_string() + " ";
        // Seven changes: one new file, two replaced, three cleared and one folder removed, the
        // last because clearing inner.txt leaves gonedir empty. Neither kept.txt nor young.txt
        // belongs here.
        std::vector<std::string> expected = {
            copied + Backup(Folder("out/new.txt")),     replaced + Backup(Folder("out/time.txt")),
            replaced + Backup(Folder("out/size.txt")),  cleared + Backup(Folder("out/gone.txt")),
            cleared + Backup(Folder("out/skip.tmp")),   cleared + Backup(Folder("out/gonedir/inner.txt")),
            removed + Backup(Folder("out/gonedir")),
        };
        std::sort(expected.begin(), expected.end());
        std::sort(actionsAndPaths.begin(), actionsAndPaths.end());
        EXPECT_EQ(actionsAndPaths, expected);
    }
}

TEST_F(DryRunTest, TaskPicksOneTaskAndAPathNoTaskHasEndsTheStart)
{
    WriteFile(Folder("src/a.txt"), "a");
    WriteIni(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxstart", "1"}}));
    const std::string settings = ReadFile(IniPath());

    // Both tasks are due, so only the unknown path can be the reason that nothing is copied. The
    // whole of stderr is compared, which leaves no room for a second message.
    auto unknown = Run({"--once", "--no-window", "--task", Folder("elsewhere").utf8_string()});
    EXPECT_EQ(unknown->ExitStatus(), 2);
    EXPECT_EQ(unknown->Stderr(), UnknownTaskMessage(Folder("elsewhere")).utf8_string() + "\n");
    EXPECT_FALSE(PathExists(Folder("out0")));
    EXPECT_FALSE(PathExists(Folder("out1")));

    // Uses the form with an equals sign and adds a slash at the end, so the path must match the
    // task's folder although the two are not spelled alike.
    auto one = Run({"--once", "--no-window", "--task=" + Folder("out1").utf8_string() + "/"});
    EXPECT_EQ(one->ExitStatus(), 0) << one->Stderr();
    EXPECT_FALSE(PathExists(Folder("out0")));
    EXPECT_EQ(ReadFile(Folder("out1/a.txt")), "a");
    EXPECT_EQ(LinesOf(one->Stdout()).size(), 1u) << one->Stdout();
    EXPECT_EQ(ReadFile(IniPath()), settings);
}

// A journal that cannot be written is said once on stderr, and the run goes on without it.
TEST_F(DryRunTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn)
{
    WriteFile(Folder("src/a.txt"), "a");
    WriteFile(Folder("src/b.txt"), "b");
    // A plain file where a folder is needed makes each path below it fail with ENOTDIR, whatever
    // the rights of the user who runs the test.
    WriteFile(State() + "/brisvane", "a file where the journal's folder belongs");
    WriteIni(IniText()
                 .Source("s0", Folder("src"))
                 .Task("s0", "b0", Folder("out0"), {{"checkboxstart", "1"}})
                 .Task("s0", "b1", Folder("out1"), {{"checkboxstart", "1"}}));

    auto program = Run({"--once", "--no-window"});
    // A journal failure does not count as an error of the backup, so the status stays 0.
    EXPECT_EQ(program->ExitStatus(), 0) << program->Stderr();
    EXPECT_EQ(ReadFile(Folder("out1/b.txt")), "b");
    // Two tasks run, yet stderr must equal this one line exactly, so a message repeated for each
    // task or file would fail.
    const std::string message = JournalProblemMessage(JournalFile(), ENOTDIR).utf8_string() + "\n";
    EXPECT_EQ(program->Stderr(), message);
}

}  // namespace
