// Group names of new folder entries: derived from the path, kept apart when they meet.
#include "SettingsProbe.h"
#include "TestSupport.h"

#include "settings/GroupNames.h"

#include <gtest/gtest.h>

namespace {

// Checks the two steps that name a folder entry's settings group: GroupNameFromPath flattens a
// path into one name, and UniqueGroupName adds a suffix where that name is taken under the given
// parent. Different paths can flatten to one name, so the first step alone is not enough.
TEST(GroupNameTest, ColonsAndSeparatorsBecomeUnderscores)
{
    // Each '/' or ':' becomes one underscore, while backslash, dot and space stay.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Data", "_home_ann_Data"},
        {"/media/ann/Disk:2/Fotos 2024", "_media_ann_Disk_2_Fotos 2024"},
        {"/", "_"},
        {"relative\\Name.x", "relative\\Name.x"},
    };
    for (const auto& [path, group] : cases)
        EXPECT_EQ(GroupNameFromPath(wxString::FromUTF8(path)), wxString::FromUTF8(group)) << path;
    EXPECT_EQ(GroupNameFromPath(wxString::FromUTF8("/home/ann/Bücher")), wxString::FromUTF8("_home_ann_Bücher"));
}

TEST(GroupNameTest, TakenNamesGetTheFirstFreeSuffix)
{
    ScratchDir scratch;
    // "/x" and ":x" both flatten to "_x", hence the "~2" group; with both names taken, "_x" must
    // yield "_x~3".
    WriteFile(scratch / "Brisvane.ini", "[workingfolders/_a_b]\npath=/a/b\n"
                                        "[workingfolders/_x]\npath=/x\n[workingfolders/_x~2]\npath=:x\n"
                                        "[workingfolders/_old]\nquiet=0\n");
    ScopedSettings settings(scratch.Path());
    struct Case {
        const char* wanted;
        const char* unique;
    };
    const Case cases[] = {
        {"_a_c", "_a_c"},
        {"_a_b", "_a_b~2"},
        {"_A_B", "_A_B~2"},  // the store does not tell letter case apart
        {"_x", "_x~3"},
        {"_old", "_old~2"},  // a group without a path is still taken
    };
    const SettingsEntries before = AllSettings(settings.Store());
    for (const Case& c : cases)
        EXPECT_EQ(UniqueGroupName(settings.Store(), "/workingfolders", c.wanted), c.unique) << c.wanted;
    // Only siblings count: "_a_b" is taken one level up but free below this parent.
    EXPECT_EQ(UniqueGroupName(settings.Store(), "/workingfolders/_a_b/backupfolders", "_a_b"), "_a_b");
    // Asking for a name creates no group, so the cases above cannot affect each other.
    EXPECT_EQ(AllSettings(settings.Store()), before);
}

}  // namespace
