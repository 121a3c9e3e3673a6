// GTK's real folder dialog behind Add and Change, driven as a user would: folder names that are
// not UTF-8 are chosen, stored, backed up and read back as the same bytes.
#include "FolderChooserDriver.h"
#include "MainFramePeer.h"
#include "RunFixture.h"
#include "SettingsProbe.h"
#include "WindowCommands.h"

#include "engine/PathText.h"
#include "ui/MainFrame.h"

#include <wx/checkbox.h>

#include <gtk/gtk.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

class FolderChooserTest : public RunFixture {
protected:
    // A folder below the scratch folder named by bytes, created.
    std::string MakeFolder(const std::string& name) const
    {
        const std::string path = PathToBytes(scratch.Path()) + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }
    static void WriteBytes(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    // Presses `button` while `driver` answers the folder dialog it opens.
    void PressWithDialog(int button, FolderChooserDriver& driver)
    {
        PressButton(*frame, button);
        EXPECT_TRUE(driver.Answered()) << "button " << button << " opened no folder dialog";
    }
    // The entries of the source or the backup list as bytes.
    static std::vector<std::string> AsBytes(const wxArrayString& entries)
    {
        std::vector<std::string> bytes;
        for (const wxString& e : entries)
            bytes.push_back(PathToBytes(e));
        return bytes;
    }
    // Every folder path in the store, as bytes.
    std::set<std::string> StoredPaths() const
    {
        std::set<std::string> paths;
        for (const auto& [key, value] : AllSettings()) {
            if (key.EndsWith("/path"))
                paths.insert(PathToBytes(value));
        }
        return paths;
    }
};

bool Holds(const std::vector<std::string>& list, const std::string& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST_F(FolderChooserTest, AFolderNamedWithBytesThatAreNotUtf8IsAddedBackedUpAndReadBackAsTheSameBytes)
{
    const std::string source = MakeFolder("caf\xe9 \xff");
    const std::string backup = MakeFolder("Kopie \xe9");
    WriteBytes(source + "/note.txt", "hello");
    WriteBytes(source + "/r\xe9sum\xe9.txt", "latin-1 name");
    OpenWith(IniText());

    FolderChooserDriver addSource(source, GTK_RESPONSE_ACCEPT);
    PressWithDialog(ID_SOURCE_ADD, addSource);
    ASSERT_EQ(AsBytes(Controls(frame).comboboxSource->GetStrings()), std::vector<std::string>{source});
    FolderChooserDriver addBackup(backup, GTK_RESPONSE_ACCEPT);
    PressWithDialog(ID_BACKUP_ADD, addBackup);
    ASSERT_EQ(AsBytes(Controls(frame).listboxBackup->GetStrings()), std::vector<std::string>{backup});

    PressBackupNow();
    EXPECT_EQ(ReadBytes(backup + "/note.txt"), "hello");
    EXPECT_EQ(ReadBytes(backup + "/r\xe9sum\xe9.txt"), "latin-1 name");

    // A restart reads Brisvane.ini back: the same folders, byte for byte.
    CloseWindow();
    settings->Reopen();
    OpenWindow();
    EXPECT_EQ(AsBytes(Controls(frame).comboboxSource->GetStrings()), std::vector<std::string>{source});
    EXPECT_EQ(AsBytes(Controls(frame).listboxBackup->GetStrings()), std::vector<std::string>{backup});
    EXPECT_EQ(StoredPaths(), (std::set<std::string>{source, backup}));
}

TEST_F(FolderChooserTest, EveryFolderDialogStartsInTheCurrentFolderAndKeepsTheChosenBytes)
{
    const std::string source = MakeFolder("Quelle \xe9");
    const std::string backup = MakeFolder("Ziel \xfc");
    const std::string other = MakeFolder("andere \xe4\xf6");
    struct Case {
        int button;
        const std::string& startsIn;
        bool inSources;  // the chosen folder shows in the source list, else in the backup list
    };
    const Case cases[] = {
        {ID_SOURCE_ADD, source, true},
        {ID_SOURCE_CHANGE, source, true},
        {ID_BACKUP_ADD, backup, false},
        {ID_BACKUP_CHANGE, backup, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        WriteSettings("[workingfolders/s0]\npath=" + source + "\n[workingfolders/s0/backupfolders/b0]\npath=" + backup +
                      "\n");
        OpenWindow();
        ASSERT_EQ(AsBytes(Controls(frame).comboboxSource->GetStrings()), std::vector<std::string>{source});

        // Cancelling, also after picking a folder, changes nothing.
        const std::string before = DescribeWindowAndStore(*frame);
        for (const std::string& picked : {std::string(), other}) {
            FolderChooserDriver cancel(picked, GTK_RESPONSE_CANCEL, c.startsIn);
            PressWithDialog(c.button, cancel);
            EXPECT_EQ(cancel.StartFolder(), c.startsIn);
            EXPECT_EQ(DescribeWindowAndStore(*frame), before);
        }

        FolderChooserDriver accept(other, GTK_RESPONSE_ACCEPT, c.startsIn);
        PressWithDialog(c.button, accept);
        EXPECT_EQ(accept.StartFolder(), c.startsIn);
        const auto list = AsBytes(c.inSources ? Controls(frame).comboboxSource->GetStrings() : Controls(frame).listboxBackup->GetStrings());
        EXPECT_TRUE(Holds(list, other)) << DescribeWindowAndStore(*frame);
        EXPECT_EQ(StoredPaths().count(other), 1u) << DescribeWindowAndStore(*frame);
        CloseWindow();
    }
}

}  // namespace
