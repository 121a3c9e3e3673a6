// Saving Brisvane.ini: through a symbolic link to its target, keeping the file's permissions,
// and when saving fails: the old file intact, no temporary file left, the failure told.
#include "EngineTestKit.h"
#include "TestSupport.h"

#include "platform/FileCopy.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <wx/config.h>
#include <wx/dir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists one folder without descending into it. Hidden entries are included because temporary files
// start with a dot, and the names are sorted because a directory has no dependable order of its
// own.
std::vector<std::string> FolderEntries(const wxString& folder)
{
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name.utf8_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Opens a store with automatic saving turned off, so that the tests decide with Flush when the
// file is written and can look at the result of that one save.
struct Opened {
    explicit Opened(const wxString& file) : store(SettingsStore::Open(file)) { store->DisableAutoSave(); }
    std::unique_ptr<SettingsStore> store;
};

TEST(SettingsSave, ALinkIsWrittenThroughToItsTarget)
{
    ScratchDir scratch;
    WriteFile(scratch / "real/settings.ini", "[global]\nelapsed=1\n");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so this points into the scratch folder.
    ASSERT_EQ(0, symlink("real/settings.ini", (scratch / "Brisvane.ini").utf8_str()));
    Opened opened(scratch / "Brisvane.ini");
    // Reading 1 shows that opening followed the link, before the save is put to the same test.
    EXPECT_EQ(opened.store->Read("/global/elapsed", 0L), 1);
    opened.store->Write("/global/elapsed", 7L);
    ASSERT_TRUE(opened.store->Flush()) << opened.store->SaveError();

    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even where
    // the link is intact.
    ASSERT_EQ(0, lstat((scratch / "Brisvane.ini").utf8_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadFile(scratch / "real/settings.ini"), "[global]\nelapsed=7\n");
    // The target's folder is checked for leftovers, since a save that replaces the target by
    // renaming needs its temporary file there.
    EXPECT_EQ(FolderEntries(scratch / "real"), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsSave, KeepsPermissionsAndWritesOnlyWhatChanged)
{
    ScratchDir scratch;
    const wxString file = scratch / "Brisvane.ini";
    WriteFile(file, "[global]\nelapsed=1\n");
    // A new file under the common umask of 022 would get 0644, so finding 0640 after the save
    // shows that the mode was carried over.
    ASSERT_EQ(0, chmod(file.utf8_str(), 0640));
    struct stat before;
    ASSERT_EQ(0, stat(file.utf8_str(), &before));

    Opened opened(file);
    ASSERT_TRUE(opened.store->Flush());
    struct stat unchanged;
    ASSERT_EQ(0, stat(file.utf8_str(), &unchanged));
    // Replacing a file by renaming another over it gives the path a new inode, so an equal number
    // means no replacement took place.
    EXPECT_EQ(unchanged.st_ino, before.st_ino) << "nothing changed, nothing written";

    opened.store->Write("/global/elapsed", 2L);
    ASSERT_TRUE(opened.store->Flush());
    struct stat after;
    ASSERT_EQ(0, stat(file.utf8_str(), &after));
    // The mask drops the file type bits from st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(file), "[global]\nelapsed=2\n");
}

// Saves that cannot succeed, even for root: the old content stays, no temporary file is
// left beside it, and the caller learns why.
TEST(SettingsSave, FailuresKeepTheOldFileAndLeaveNoTemporaryFile)
{
    struct Case {
        const char* name;
        std::function<void(const ScratchDir&)> make;
        const char* keptFile;  // relative to the scratch folder; its content must stay "old"
    };
    const Case cases[] = {
        {"SettingsFileIsAFolder",
         [](const ScratchDir& s) {
             // Creating this file makes Brisvane.ini itself a folder, and a regular file cannot be
             // renamed over a folder.
             WriteFile(s / "Brisvane.ini/keep", "old");
         },
         "Brisvane.ini/keep"},
        {"LinkIntoAMissingFolder",
         [](const ScratchDir& s) {
             WriteFile(s / "keep", "old");
             // The link dangles: "gone" does not exist, so neither the target nor a temporary file
             // beside it can be created.
             ASSERT_EQ(0, symlink("gone/settings.ini", (s / "Brisvane.ini").utf8_str()));
         },
         "keep"},
        {"LinkToAFolder",
         [](const ScratchDir& s) {
             WriteFile(s / "dir/keep", "old");
             ASSERT_EQ(0, symlink("dir", (s / "Brisvane.ini").utf8_str()));
         },
         "dir/keep"},
    };
    for (const Case& c : cases) {
        ScratchDir scratch;
        c.make(scratch);
        // Taken after the case is set up and before the store is opened, so anything that opening
        // or saving adds or removes at the top level shows up as a difference.
        const auto entriesBefore = FolderEntries(scratch.Path());
        Opened opened(scratch / "Brisvane.ini");
        opened.store->Write("/global/elapsed", 3L);
        EXPECT_FALSE(opened.store->Flush()) << c.name;
        EXPECT_FALSE(opened.store->SaveError().empty()) << c.name;
        EXPECT_EQ(ReadFile(scratch / c.keptFile), "old") << c.name;
        EXPECT_EQ(FolderEntries(scratch.Path()), entriesBefore) << c.name;
    }
}

// Files beside the settings file are the user's, whatever their names: copies such as
// ".Brisvane.ini.original", and beside a link's target, copies of that target. A save never
// removes them, however old they are.
TEST(SettingsSave, TheUsersFilesBesideTheSettingsSurviveSaves)
{
    struct Case {
        const char* name;
        const char* linkTarget;  // Brisvane.ini is a link to this file, or a plain file
        std::vector<std::string> neighbours;
    };
    // Several names come close to that of a real temporary file without matching it:
    // ".brisvane-orphans" has the prefix but no hex digits after it, and ".brisvane-0123456789abc"
    // has thirteen digits instead of twelve.
    const Case cases[] = {
        {"PlainFile", nullptr,
         {".Brisvane.ini.original", ".Brisvane.ini.20261214", ".Brisvane.ini.a1B2c3D4", ".Brisvane.ini.zzzzzzzz",
          ".Brisvane.ini.abc", "Brisvane.ini.a1B2c3D4", ".brisvane-orphans", ".brisvane-0123456789abc"}},
        {"ThroughALink", "conf/.brisvane.conf",
         {"conf/.brisvane.conf.20261214", "conf/.brisvane.conf.original", "conf/.brisvane.conf.a1B2c3D4"}},
    };
    // The neighbours are made an hour old so that a cleanup going by age would take them for
    // leftovers.
    const time_t hourAgo = time(nullptr) - 3600;
    for (const Case& c : cases) {
        ScratchDir scratch;
        // The file that really holds the settings: the link's target if there is one. The store is
        // still opened through Brisvane.ini in both cases.
        const wxString file = scratch / (c.linkTarget ? c.linkTarget : "Brisvane.ini");
        WriteFile(file, "[global]\nelapsed=1\n");
        if (c.linkTarget) {
            ASSERT_EQ(0, symlink(c.linkTarget, (scratch / "Brisvane.ini").utf8_str())) << c.name;
        }
        for (const std::string& name : c.neighbours) {
            // Each file holds its own name, so one overwritten with another's content is noticed
            // as well as one removed.
            WriteFile(scratch / name, "the user's " + name);
            SetMTime(scratch / name, hourAgo);
        }

        // Two saves from freshly opened stores, 1 to 2 and then 2 to 3. Each changes the value,
        // because a save without a change would write nothing and test nothing.
        for (long elapsed : {2L, 3L}) {
            Opened opened(scratch / "Brisvane.ini");
            opened.store->Write("/global/elapsed", elapsed);
            ASSERT_TRUE(opened.store->Flush()) << c.name << ": " << opened.store->SaveError();
        }

        for (const std::string& name : c.neighbours)
            EXPECT_EQ(ReadFile(scratch / name), "the user's " + name) << c.name << ": " << name;
        EXPECT_EQ(ReadFile(file), "[global]\nelapsed=3\n") << c.name;
    }
}

// A save killed before its rename leaves its temporary file (".brisvane-" and twelve hex
// digits) behind; the next save removes it, but not one that a save under way still holds.
TEST(SettingsSave, RemovesTheTemporaryFileAKilledSaveLeft)
{
    ScratchDir scratch;
    const wxString file = scratch / "Brisvane.ini";
    WriteFile(file, "[global]\nelapsed=1\n");
    const std::string left = TemporaryName(1), held = TemporaryName(2);
    // The text breaks off in the middle of a key, as when a process dies while writing.
    WriteFile(scratch / left, "[global]\nela");
    WriteFile(scratch / held, "a save under way");
    const int writer = open((scratch / held).utf8_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // An flock lock belongs to the open file description, so it conflicts with a lock tried
    // through another open of the same file even within this process. That lets the test play the
    // other writer. LOCK_NB makes a conflict here fail at once instead of hanging.
    ASSERT_EQ(0, flock(writer, LOCK_EX | LOCK_NB));

    Opened opened(file);
    opened.store->Write("/global/elapsed", 2L);
    ASSERT_TRUE(opened.store->Flush()) << opened.store->SaveError();
    // Closing the descriptor releases the lock, so it has to stay open until Flush has returned.
    close(writer);

    // The locked file stays and the abandoned one is gone. The list is sorted to match the order
    // FolderEntries returns.
    std::vector<std::string> expected = {held, "Brisvane.ini"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(scratch.Path()), expected);
    EXPECT_EQ(ReadFile(file), "[global]\nelapsed=2\n");
}

TEST(SettingsSave, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    ScratchDir scratch;
    // A folder in place of the settings file makes reading fail, even for root.
    WriteFile(scratch / "Brisvane.ini/x", "old");
    Opened opened(scratch / "Brisvane.ini");
    EXPECT_EQ(opened.store->Problems().size(), 1u) << "reading it failed and that is told";
    opened.store->Write("/global/elapsed", 3L);
    EXPECT_FALSE(opened.store->Flush());
}

TEST(SettingsSave, AMissingFileIsCreatedOnlyWhenThereIsSomethingToSave)
{
    ScratchDir scratch;
    {
        // A missing file is no problem to report, and flushing an untouched store succeeds without
        // creating one. Only the write further down gives the second Flush something to save.
        Opened opened(scratch / "Brisvane.ini");
        EXPECT_TRUE(opened.store->Problems().empty());
        EXPECT_TRUE(opened.store->Flush());
        EXPECT_FALSE(PathExists(scratch / "Brisvane.ini"));
        opened.store->Write("/global/elapsed", 4L);
        EXPECT_TRUE(opened.store->Flush());
    }
    // Read after the block has ended, so the store is already destroyed and its destruction is
    // covered by the check too.
    EXPECT_EQ(ReadFile(scratch / "Brisvane.ini"), "[global]\nelapsed=4\n");
    EXPECT_EQ(FolderEntries(scratch.Path()), std::vector<std::string>{"Brisvane.ini"});
}

}  // namespace
