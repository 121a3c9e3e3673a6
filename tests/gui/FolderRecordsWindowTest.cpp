// The window's source and backup lists filled from a settings file, and what a session
// leaves of groups it does not list.
#include "FolderDialogs.h"
#include "MainFramePeer.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"
#include "WindowFixture.h"


namespace {

// Opens the window over settings whose group names differ from the folders they hold, and checks
// which groups are listed, in what order and under which names. SourceGroups() asks the window's
// records for the group at each list position, so it depends on both using the same order.
// Restart() then shows what a finished session left in the file.
class FolderRecordsWindowTest : public WindowFixture {
protected:
    void Restart()
    {
        CloseWindow();
        settings->Reopen();
        OpenWindow();
    }
    Names SourceGroups() const
    {
        Names names;
        for (unsigned i = 0; i < Controls(frame).comboboxSource->GetCount(); ++i)
            names.push_back(frame->Records().Sources().Name(int(i)).utf8_string());
        return names;
    }
};

// Groups sort by name without regard to letter case: "c__data" comes before "D__Work", where a
// plain byte order would put it last. A group without a path is not listed, but its entries must
// survive the session.
TEST_F(FolderRecordsWindowTest, ListsFollowStoreOrderAndLeaveGroupsWithoutAPathAlone)
{
    WriteSettings("[global]\nindexworkingfolder=2\n"
                  "[workingfolders/D__Work]\npath=/srv/work\n"
                  "[workingfolders/c__data]\npath=/srv/data\n"
                  "[workingfolders/_orphan]\ndisabled=1\nindexbackupfolder=3\n"
                  "[workingfolders/_orphan/backupfolders/_x]\nquiet=0\n"
                  "[workingfolders/C__Alpha]\npath=/srv/alpha\n"
                  "[workingfolders/C__Alpha/backupfolders/_b]\npath=/media/b\n"
                  "[workingfolders/C__Alpha/backupfolders/_A]\npath=/media/a\n"
                  "[workingfolders/C__Alpha/backupfolders/_c]\npath=/media/c\n"
                  "[workingfolders/1]\npath=/srv/one\n");
    OpenWindow();
    EXPECT_EQ(SourceListTexts(*frame), Names({"/srv/one", "/srv/alpha", "/srv/data", "/srv/work"}));
    EXPECT_EQ(SourceGroups(), Names({"1", "C__Alpha", "c__data", "D__Work"}));
    // the stored index 2 names /srv/data
    EXPECT_EQ(Controls(frame).comboboxSource->GetValue(), "/srv/data");
    // Position 1 is C__Alpha. Its backups were written as _b, _A, _c and are listed as _A, _b, _c,
    // by the same rule as the sources.
    ChooseSource(*frame, 1);
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/a", "/media/b", "/media/c"}));

    Restart();
    const SettingsEntries stored = AllSettings();
    EXPECT_EQ(stored.at("/workingfolders/_orphan/disabled"), "1");
    EXPECT_EQ(stored.at("/workingfolders/_orphan/indexbackupfolder"), "3");
    EXPECT_EQ(stored.at("/workingfolders/_orphan/backupfolders/_x/quiet"), "0");
    // Adds one for each key below the orphan. Exactly three means that the session neither removed
    // an entry nor added one, such as a path or default options.
    size_t orphanEntries = 0;
    for (const auto& [key, value] : stored)
        orphanEntries += key.StartsWith("/workingfolders/_orphan/");
    EXPECT_EQ(orphanEntries, 3u);
}

// The group "_home_ann_a_b" already holds Letters when "/home/ann/a/b" derives the same name. The
// new folder has to take "~2", because reusing the group would replace Letters and hand its backup
// to the wrong source.
TEST_F(FolderRecordsWindowTest, GroupsNamedEarlierKeepTheirNamesWhenANewFolderMeetsThem)
{
    // written before: the group's folder was changed after it was named
    WriteSettings("[workingfolders/_home_ann_a_b]\npath=/home/ann/Letters\n"
                  "[workingfolders/_home_ann_a_b/backupfolders/_media_ann]\npath=/media/ann\ncheckboxstart=1\n");
    OpenWindow();
    SeenDirDialog seen;
    wxTEST_DIALOG(PressButton(*frame, ID_SOURCE_ADD), ExpectDirDialog("/home/ann/a/b", &seen));
    Restart();
    EXPECT_EQ(SourceListTexts(*frame), Names({"/home/ann/Letters", "/home/ann/a/b"}));
    EXPECT_EQ(SourceGroups(), Names({"_home_ann_a_b", "_home_ann_a_b~2"}));
    ChooseSource(*frame, 0);
    EXPECT_EQ(BackupListTexts(*frame), Names({"/media/ann"}));
    EXPECT_EQ(AllSettings().at("/workingfolders/_home_ann_a_b/backupfolders/_media_ann/checkboxstart"), "1");
    // An empty backup list shows that the new source did not take over the backup of the group
    // whose name it met.
    ChooseSource(*frame, 1);
    EXPECT_TRUE(Controls(frame).listboxBackup->IsEmpty());
}

}  // namespace
