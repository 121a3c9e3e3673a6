// Brisvane.ini damaged or edited by hand: every other line still reads as written, nothing
// lands in another group, what was changed is reported, and the file written back is valid
// UTF-8 that reads back with nothing to report. And what the program writes (odd folder
// names included) reads back exactly.
#include "SettingsProbe.h"
#include "TestSupport.h"

#include "engine/PathText.h"
#include "runs/JobBuilder.h"
#include "settings/FolderRecords.h"
#include "settings/GroupNames.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

namespace {

bool IsValidUtf8(const std::string& bytes)
{
    return bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
}

std::string PathBytes(const wxConfigBase& store, const wxString& key)
{
    return PathToBytes(ReadText(store, key, "<missing>"));
}

struct DamageCase {
    const char* name;
    std::string file;
    // Keys that must read exactly these bytes afterwards ("<missing>" when absent).
    std::vector<std::pair<const char*, std::string>> reads;
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {
protected:
    ScratchDir scratch;
};

TEST_P(DamagedFile, OtherLinesReadAsWrittenAndTheWrittenFileReadsBackCleanly)
{
    const DamageCase& c = GetParam();
    WriteFile(scratch / "Brisvane.ini", c.file);
    ScopedSettings settings(scratch.Path());
    EXPECT_FALSE(settings.Store().Problems().empty()) << "the damage is reported";
    for (const auto& [key, bytes] : c.reads)
        EXPECT_EQ(PathBytes(settings.Store(), key), bytes) << key;
    const SettingsEntries firstRead = AllSettings(settings.Store());

    settings.Reopen();  // written back and read again
    const std::string written = ReadFile(settings.FilePath());
    EXPECT_TRUE(IsValidUtf8(written)) << written;
    EXPECT_TRUE(settings.Store().Problems().empty()) << settings.Store().Problems()[0] << "\n" << written;
    EXPECT_EQ(AllSettings(settings.Store()), firstRead) << written;
}

const std::string a = "[workingfolders/a]\npath=/a\n";

// A literal's bytes, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::Values(
    DamageCase{"BadByteInAComment", "# caf\xE9\n[workingfolders/a]\npath=/home/ann/Donn\xC3\xA9" "es\n",
               {{"/workingfolders/a/path", "/home/ann/Donn\xC3\xA9" "es"}}},
    DamageCase{"BadBytesInAPathKeepTheirBytes",
               "[workingfolders/a]\npath=/data/\xFF\xFE x\n[workingfolders/b]\npath=/B\xC3\xBC" "cher\n",
               {{"/workingfolders/a/path", "/data/\xFF\xFE x"}, {"/workingfolders/b/path", "/B\xC3\xBC" "cher"}}},
    DamageCase{"EmptyKeys", a + "=x\n  =y\n\\=z\nquiet=0\n", {{"/workingfolders/a/path", "/a"}}},
    DamageCase{"KeyWithoutEquals", a + "just words\n[workingfolders/b]\npath=/b\n",
               {{"/workingfolders/a/path", "/a"}, {"/workingfolders/b/path", "/b"}}},
    DamageCase{"HeaderThatClimbsIntoAnotherGroup", a + "[workingfolders/b/../a]\npath=/evil\n",
               {{"/workingfolders/a/path", "/a"}}},
    DamageCase{"HeaderWithoutItsBracket", a + "[workingfolders/b\npath=/evil\n# note\n[workingfolders/c]\npath=/c\n",
               {{"/workingfolders/a/path", "/a"}, {"/workingfolders/c/path", "/c"}, {"/workingfolders/b/path", "<missing>"}}},
    DamageCase{"TextAfterAHeader", "[workingfolders/a] path=/evil\npath=/a\n", {{"/workingfolders/a/path", "/a"}}},
    DamageCase{"CarriageReturnInsideALine", a + "quiet=0\r[workingfolders/b]\n[workingfolders/c]\npath=/c\r\n",
               {{"/workingfolders/a/path", "/a"}, {"/workingfolders/c/path", "/c"}, {"/workingfolders/b/path", "<missing>"}}},
    DamageCase{"NulByteDoesNotEndTheFile", a + Bytes("quiet=0\0x\n[workingfolders/c]\npath=/c\n"),
               {{"/workingfolders/a/path", "/a"}, {"/workingfolders/c/path", "/c"}}},
    DamageCase{"StrayQuoteAndLoneBackslash", a + "k1=\"ab\"cd\"\nk2=x\\\n[workingfolders/c]\npath=/c\n",
               {{"/workingfolders/a/k1", "abcd"}, {"/workingfolders/a/k2", "x\\"}, {"/workingfolders/c/path", "/c"}}},
    DamageCase{"RepeatedKeyKeepsTheFirst", a + "path=/second\n", {{"/workingfolders/a/path", "/a"}}},
    // Found by the fuzzer: an old 6-byte form read as one character beyond Unicode, which
    // had no UTF-8 form to hand on.
    DamageCase{"OldSixByteFormBesideANul", a + Bytes("[workingfolders/b]\npath=/x\xFC\x85\x85\x85\x85\x85y\0\n"),
               {{"/workingfolders/b/path", "<missing>"}, {"/workingfolders/a/path", "/a"}}},
    DamageCase{"OldSixByteFormInAPath", a + "[workingfolders/b]\npath=/x\xFC\x85\x85\x85\x85\x85y\n",
               {{"/workingfolders/b/path", "/x\xFC\x85\x85\x85\x85\x85y"}}},
    // Found by the fuzzer: a second byte order mark was read as text, and the file written
    // back, which began with it, then read differently.
    // Found by the fuzzer: a line that began with the byte order mark's character came first
    // in the file written back, once the blank line above it was dropped, and lost it there.
    DamageCase{"ByteOrderMarkCharacterBelowABlankLine",
               Bytes("\n\xEF\xBB\xBF!k=v\njust words\n[workingfolders/c]\npath=/c\n"), {{"/workingfolders/c/path", "/c"}}},
    DamageCase{"TwoByteOrderMarks", Bytes("\xEF\xBB\xBF\xEF\xBB\xBF[gl=1[.]\nk=\0v\n[workingfolders/c]\npath=/c\n"),
               {{"/workingfolders/c/path", "/c"}}},
    // Found by the fuzzer: a key marked with "!" is locked by the framework's reader, so a
    // repeat of it and every later change to it were refused, at each read, with a complaint.
    DamageCase{"LockMarkedKeys", "[workingfolders/a]\n!path=/a\n!quiet=1\nquiet=0\n\\!k=v\n!=x\n!!!m=w\n",
               {{"/workingfolders/a/path", "/a"}, {"/workingfolders/a/quiet", "1"}, {"/workingfolders/a/k", "v"},
                {"/workingfolders/a/m", "w"}}},
    DamageCase{"RandomBytes", Bytes("\x8F\x00[\x01=\xFF]\n\r\r=\\\n[[]]\x7F\n[\\"), {}}),
    [](const ::testing::TestParamInfo<DamageCase>& test) { return std::string(test.param.name); });

// Keeps what the framework logs while it lives.
class LogCatcher : public wxLog {
public:
    LogCatcher() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCatcher() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(text.utf8_string()); }

private:
    wxLog* m_previous;
};

// Found by the settings fuzzer: a broken reference made the framework complain at every read.
TEST(EnvironmentReferences, BrokenOnesReadAsWrittenWithoutAComplaint)
{
    ScratchDir scratch;
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/a]\npath=/x$(y\n[workingfolders/b]\npath=/x${y%z\n"
                                        "[workingfolders/c]\npath=/home/$BRISVANE_TEST_USER/z\n");
    wxSetEnv("BRISVANE_TEST_USER", "ann");
    LogCatcher log;
    ScopedSettings settings(scratch.Path());
    EXPECT_EQ(PathBytes(settings.Store(), "/workingfolders/a/path"), "/x$(y");
    EXPECT_EQ(PathBytes(settings.Store(), "/workingfolders/b/path"), "/x${y%z");
    EXPECT_EQ(PathBytes(settings.Store(), "/workingfolders/c/path"), "/home/ann/z") << "sound references still expand";
    EXPECT_TRUE(log.messages.empty()) << log.messages[0];
    wxUnsetEnv("BRISVANE_TEST_USER");
}

TEST(LockMarkedKeys, CanBeChangedAndTheChangeIsSaved)
{
    ScratchDir scratch;
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/a]\n!path=/old\n");
    ScopedSettings settings(scratch.Path());
    ASSERT_TRUE(settings.Store().Write("/workingfolders/a/path", "/new"));
    settings.Reopen();
    EXPECT_TRUE(settings.Store().Problems().empty()) << settings.Store().Problems()[0];
    EXPECT_EQ(PathBytes(settings.Store(), "/workingfolders/a/path"), "/new");
}

TEST(DuplicatedGroups, AreKeptApartAndTheirTasksDoNotClearUntilMended)
{
    ScratchDir scratch;
    const std::string task = "[workingfolders/s/backupfolders/t]\n";
    WriteFile(scratch / "Brisvane.ini",
              "[workingfolders/s]\npath=/src\n" + task + "path=/b1\ncheckboxclear=1\ntextctrlclear=0\n" +
              task + "path=/b2\ncheckboxstart=1\n" + "[workingfolders/s/backupfolders/u]\npath=/b3\ncheckboxclear=1\n");
    ScopedSettings settings(scratch.Path());
    ASSERT_EQ(settings.Store().Problems().size(), 1u) << settings.Store().Problems()[0];

    FolderRecords records(settings.Store());
    records.LoadSources();
    ASSERT_EQ(records.CountBackupFolders(0), 3) << "the second copy is a task of its own, not merged";
    const wxString firstPath = records.BackupPath({0, 0});
    const wxString secondPath = records.BackupPath({0, 1});
    EXPECT_EQ(firstPath, "/b1");
    EXPECT_EQ(secondPath, "/b2");
    EXPECT_FALSE(records.Task({0, 1}).clear) << "the copy does not get the first one's clearing";

    RunRequest request;
    request.trigger = TriggerManual;
    const PlannedRun plan = PlanRun(records, 1, request);
    ASSERT_EQ(plan.job.sources.size(), 1u);
    ASSERT_EQ(plan.job.sources[0].tasks.size(), 3u);
    EXPECT_FALSE(plan.job.sources[0].tasks[0].clear) << "held until the file is mended";
    EXPECT_FALSE(plan.job.sources[0].tasks[1].clear);
    EXPECT_TRUE(plan.job.sources[0].tasks[2].clear) << "a task found once clears as set";

    settings.Reopen();  // the window writes the mended file back
    EXPECT_TRUE(settings.Store().Problems().empty());
    FolderRecords mended(settings.Store());
    mended.LoadSources();
    EXPECT_FALSE(mended.IsTaskHeld(0, 0));
    EXPECT_EQ(mended.CountBackupFolders(0), 3);
}

TEST(DuplicatedGroups, ARepeatedKeyHoldsOnlyTheTasksOfItsGroup)
{
    ScratchDir scratch;
    WriteFile(scratch / "Brisvane.ini", "top=1\ntop=2\n[workingfolders/s]\npath=/src\n"
                                        "[workingfolders/s/backupfolders/t]\npath=/b\n[workingfolders/s/backupfolders/u]\n"
                                        "path=/c\ncheckboxclear=1\ncheckboxclear=0\n");
    ScopedSettings settings(scratch.Path());
    FolderRecords records(settings.Store());
    records.LoadSources();
    EXPECT_FALSE(records.IsTaskHeld(0, 0)) << "a key repeated outside every group holds nothing";
    EXPECT_TRUE(records.IsTaskHeld(0, 1));
    EXPECT_TRUE(records.Task({0, 1}).clear) << "the first of the repeated keys is read";
}

TEST(DuplicatedGroups, ASourceGroupTwiceHoldsEveryTaskBelowIt)
{
    ScratchDir scratch;
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/s]\npath=/src\n[workingfolders/s/backupfolders/t]\npath=/b\n"
                                        "checkboxclear=1\n[workingfolders/S]\npath=/other\n");
    ScopedSettings settings(scratch.Path());
    FolderRecords records(settings.Store());
    records.LoadSources();
    ASSERT_EQ(records.SourceCount(), 2);
    EXPECT_EQ(records.SourcePath(0), "/src");
    EXPECT_TRUE(records.IsTaskHeld(0, 0));
}

// Folder names as the folder dialog can give them: each must read back as the same bytes,
// and none may disturb the other groups of the file.
TEST(WrittenValues, ReadBackExactly)
{
    std::vector<std::string> names;
    for (int c = 1; c < 0x20; ++c)
        names.push_back(std::string("/home/ann/a") + char(c) + "b");
    names.insert(names.end(), {"/home/ann/a\x7F" "b", "/home/ann/\n[workingfolders/other]\npath=/etc",
                               "/home/ann/$HOME", "/home/ann/a\\$HOME", "/home/ann/100%", "/home/ann/a\\%HOME%", "/x\\\\%y\\", "/home/*\xFB" "ann/$H\x8Ax$ME\\%y", "/home/ann/a\\\\$",
                               "/home/ann/\"quoted\"", " /lead", "/trail ", "/tab\t", "\v/vt", "/ff\f",
                               "/home/ann/x=y;#z[1]", "/data/\xFF\xFE" "caf\xE9", "/home/ann/D\xC3\xB6" "rte",
                               // U+1000E9 spelled in UTF-8, the character that stands for the byte 0xE9
                               "/home/ann/\xF4\x80\x83\xA9", "/home/ann/\xF4\x80\x83\xA9\xE9"});
    ScratchDir scratch;
    ScopedSettings settings(scratch.Path());
    WriteText(settings.Store(), "/workingfolders/other/path", "/other");
    std::vector<wxString> sourceKeys;
    for (const std::string& name : names) {
        const wxString path = PathFromBytes(name);
        const wxString group = "/workingfolders/" + UniqueGroupName(settings.Store(), "/workingfolders", GroupNameFromPath(path));
        WriteText(settings.Store(), group + "/path", path);
        WriteText(settings.Store(), group + "/backupfolders/" + GroupNameFromPath(path) + "/path", path);
        WriteText(settings.Store(), group + "/backupfolders/" + GroupNameFromPath(path) + "/textctrlexclude", path);
        sourceKeys.push_back(group);
    }
    settings.Reopen();

    EXPECT_TRUE(IsValidUtf8(ReadFile(settings.FilePath())));
    EXPECT_TRUE(settings.Store().Problems().empty()) << settings.Store().Problems()[0];
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/other/path", ""), "/other");
    FolderRecords records(settings.Store());
    records.LoadSources();
    ASSERT_EQ(records.SourceCount(), int(names.size()) + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        const wxString group = sourceKeys[i];
        const std::string name = names[i];
        // A path that does not begin with "/" is relative: it means a folder beside the file.
        const std::string path = name[0] == '/' ? name : PathToBytes(scratch.Path()) + "/" + name;
        EXPECT_EQ(PathBytes(settings.Store(), group + "/path"), path) << i;
        const wxString task = group + "/backupfolders/" + GroupNameFromPath(PathFromBytes(name));
        EXPECT_EQ(PathBytes(settings.Store(), task + "/path"), path) << i;
        EXPECT_EQ(PathBytes(settings.Store(), task + "/textctrlexclude"), name) << i;
    }
}

TEST(GroupNames, NeverHoldWhatAHeaderCannot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a\nb", "_a_b"}, {"/a\rb", "_a_b"}, {"/a\x01" "b\x7F", "_a_b_"}, {".", "_."}, {"..", "_.."}, {"", "_"},
    };
    for (const auto& [path, group] : cases)
        EXPECT_EQ(GroupNameFromPath(wxString::FromUTF8(path)), group) << path;
}

TEST(RelativePaths, ResolveOnceAgainstTheFolderOfTheFile)
{
    ScratchDir scratch;
    ScratchDir elsewhere;
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/a]\npath=docs\n[workingfolders/a/backupfolders/b]\npath=./safe/x\n"
                                        "[workingfolders/c]\npath=/abs\n[workingfolders/d]\npath=$BRISVANE_UNSET_X/d\n");
    ScopedSettings settings(scratch.Path());
    wxSetWorkingDirectory(elsewhere.Path());  // later uses must not depend on the working folder
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/a/path", ""), scratch / "docs");
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/a/backupfolders/b/path", ""), scratch / "safe/x");
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/c/path", ""), "/abs");
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/d/path", ""), "$BRISVANE_UNSET_X/d");
    wxSetWorkingDirectory(scratch.Path());
}

}  // namespace
