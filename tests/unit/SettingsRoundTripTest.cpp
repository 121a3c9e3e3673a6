// Brisvane.ini files as the program writes them come back byte for byte: read and written
// again as they are, and after every task's options have been read as values and saved back
// the way the window saves the selected task.
#include "settings/FolderRecords.h"
#include "settings/SettingsStore.h"

#include <wx/config.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct IniFile {
    const char* what;
    std::string bytes;
    bool everyOptionStored;  // a save of each task leaves the file as it is
};

const IniFile Files[] = {
    {"one source with every option", R"([global]
elapsed=42
indexworkingfolder=0
[workingfolders]
[workingfolders/_home_ann_Documents]
path=/home/ann/Documents
disabled=0
indexbackupfolder=1
[workingfolders/_home_ann_Documents/backupfolders]
[workingfolders/_home_ann_Documents/backupfolders/_media_ann_Disk_Documents]
path=/media/ann/Disk/Documents
checkboxstart=1
checkboxexit=1
checkboxevery=0
textctrlevery=15
checkboxexclude=1
textctrlexclude=*\\~*;*\\tmp\\*;*.bak
checkboxclear=1
textctrlclear=7
quiet=0
ignorefiletime=1
statustext=2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00
disabled=0
)",
     true},
    // Keys in the order a save of a new task writes them, non-ASCII names, a path that is not
    // UTF-8 (its byte 0xFF kept as the character that stands for it), a value with a leading
    // space (quoted), and a large period.
    {"two sources as the window writes them",
     "[global]\n"
     "elapsed=7\n"
     "indexworkingfolder=1\n"
     "[workingfolders]\n"
     "[workingfolders/_srv_odd\xF4\x80\x83\xBF]\n"
     "path=/srv/odd\xF4\x80\x83\xBF\n"
     "indexbackupfolder=0\n"
     "disabled=1\n"
     "[workingfolders/_srv_odd\xF4\x80\x83\xBF/backupfolders]\n"
     "[workingfolders/_srv_odd\xF4\x80\x83\xBF/backupfolders/_mnt_a]\n"
     "path=/mnt/a\n"
     "checkboxstart=0\n"
     "checkboxevery=1\n"
     "textctrlevery=5000000000\n"
     "checkboxexclude=0\n"
     "textctrlexclude=\" *.iso\"\n"
     "checkboxclear=0\n"
     "textctrlclear=0\n"
     "checkboxexit=1\n"
     "disabled=0\n"
     "quiet=1\n"
     "ignorefiletime=0\n"
     "statustext=Welcome!\n"
     "[workingfolders/_srv_\xE6\x95\xB0\xE6\x8D\xAE]\n"
     "path=/srv/\xE6\x95\xB0\xE6\x8D\xAE\n"
     "indexbackupfolder=1\n"
     "disabled=0\n"
     "[workingfolders/_srv_\xE6\x95\xB0\xE6\x8D\xAE/backupfolders]\n"
     "[workingfolders/_srv_\xE6\x95\xB0\xE6\x8D\xAE/backupfolders/_mnt_b]\n"
     "path=/mnt/b\n"
     "checkboxstart=1\n"
     "checkboxevery=1\n"
     "textctrlevery=60\n"
     "checkboxexclude=1\n"
     "textctrlexclude=*.tmp\n"
     "checkboxclear=1\n"
     "textctrlclear=30\n"
     "checkboxexit=0\n"
     "disabled=1\n"
     "quiet=0\n"
     "ignorefiletime=1\n"
     "statustext=\xE5\xA4\x8D\xE5\x88\xB6" "1\n"
     "[workingfolders/_srv_\xE6\x95\xB0\xE6\x8D\xAE/backupfolders/_mnt_c]\n"
     "path=/mnt/c\n"
     "checkboxstart=0\n"
     "checkboxevery=0\n"
     "textctrlevery=1\n"
     "checkboxexclude=1\n"
     "textctrlexclude=\n"
     "checkboxclear=0\n"
     "textctrlclear=12\n"
     "checkboxexit=0\n"
     "disabled=0\n"
     "quiet=1\n"
     "ignorefiletime=0\n"
     "statustext=3 copied, 1 deleted, 0 errors.2026-01-02 10:11:12\n",
     true},
    // Comments, an environment reference and keys a task never wrote stay.
    {"hand-written lines",
     "# my backups\n"
     "[workingfolders/_x]\n"
     "path=$HOME/x\n"
     "; a note\n"
     "[workingfolders/_x/backupfolders/_y]\n"
     "path=/media/y\n"
     "checkboxstart=1\n",
     false},
};

// Reads and writes through the records the way saving the selected task does, for every task.
void SaveEveryTaskAsRead(wxConfigBase& store)
{
    FolderRecords records(store);
    records.LoadSources();
    for (int s = 0; s < records.SourceCount(); ++s) {
        records.SetSelectedBackup(s, records.SelectedBackup(s));
        for (int b = 0; b < records.CountBackupFolders(s); ++b) {
            const TaskRef task{s, b};
            records.SetTask(task, records.Task(task));
            records.SetStatusText(task, records.StatusText(task));
        }
        records.SetSourceDisabled(s, records.SourceDisabled(s));
    }
    records.SetSelectedSource(records.SelectedSource());
}

TEST(SettingsRoundTrip, FilesAreWrittenBackByteForByte)
{
    for (const IniFile& file : Files) {
        SCOPED_TRACE(file.what);
        std::unique_ptr<SettingsStore> store(SettingsStore::FromBytes("/nonexistent-folder/Brisvane.ini", file.bytes));
        store->DisableAutoSave();
        EXPECT_TRUE(store->Problems().empty());
        std::string written;
        ASSERT_TRUE(store->SavedBytes(written));
        EXPECT_EQ(written, file.bytes);

        if (!file.everyOptionStored)
            continue;
        SaveEveryTaskAsRead(*store);
        ASSERT_TRUE(store->SavedBytes(written));
        EXPECT_EQ(written, file.bytes) << "after every task was saved as it was read";
    }
}

}  // namespace
