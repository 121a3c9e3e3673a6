// Exclusion masks: splitting the text and matching whole paths without letter case.
#include "engine/ExclusionMasks.h"
#include "engine/ExclusionTest.h"
#include "engine/PathText.h"
#include "settings/SettingsKeys.h"

#include <gtest/gtest.h>

namespace {

// Feeds mask texts and paths to engine::ExclusionMasks and compares the verdicts with fixed
// answers, then checks that engine::ExclusionTest gives the same verdicts on raw path bytes. A
// test first calls Use, which replaces the fixture's masks, and then asks IsExcluded or reads the
// split masks directly. The byte-level test object is built from those same masks, so it has to be
// created after Use.
class MaskTest : public ::testing::Test {
protected:
    void Use(const wxString& text) { masks = engine::ExclusionMasks(text); }
    bool IsExcluded(const wxString& path) const { return masks.Excludes(path); }

    engine::ExclusionMasks masks;
};

struct MaskCase {
    const char* path;
    bool excluded;
};

class DefaultMasks : public MaskTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(DefaultMasks, MatchWholePathWithoutCase)
{
    Use(defaults::ExcludeText);
    EXPECT_EQ(GetParam().excluded, IsExcluded(GetParam().path)) << GetParam().path;
}

// Many rows sit just on either side of a rule: Thumbs.db is excluded but MyThumbs.db is not, and
// a.bak is but a.bak.txt is not. A looser or stricter default text therefore fails here.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultMasks,
    ::testing::Values(MaskCase{"/data/Report.TMP", true}, MaskCase{"/data/tmp.txt", false},
                      MaskCase{"/data/Tmp/a.txt", true}, MaskCase{"/data/x/TEMP/deep/a.txt", true},
                      MaskCase{"/data/~lock.docx", true}, MaskCase{"/data/~old/a.txt", true},
                      MaskCase{"/data/a~b.txt", false}, MaskCase{"/data/photos/Thumbs.db", true},
                      MaskCase{"/data/photos/MyThumbs.db", false}, MaskCase{"/data/Backup of x.doc", true},
                      MaskCase{"/data/BACKUPS/a.txt", true}, MaskCase{"/data/mybackup.txt", false},
                      MaskCase{"/data/Folder Settings/x.ini", true}, MaskCase{"/data/a.ldb", true},
                      MaskCase{"/data/a.bak", true}, MaskCase{"/data/a.bak.txt", false},
                      MaskCase{"/data/report.txt", false}));

TEST_F(MaskTest, SourceBelowTempFolderExcludesEverything)
{
    Use(defaults::ExcludeText);
    // Masks see the whole path, including the folders above the source, so an ordinary file name
    // does not help below a temp folder.
    EXPECT_TRUE(IsExcluded("/home/ann/Temp/src/report.txt"));
    EXPECT_TRUE(IsExcluded("/tmp/src/report.txt"));
}

TEST_F(MaskTest, SpaceAfterSeparatorBelongsToTheMask)
{
    Use("*.txt; *.bak");
    ASSERT_EQ(2u, masks.Masks().size());
    // The blank is not trimmed. The second mask therefore needs a path that begins with a space,
    // and /data/a.bak stays included.
    EXPECT_EQ(" *.bak", masks.Masks()[1]);
    EXPECT_TRUE(IsExcluded("/data/a.txt"));
    EXPECT_FALSE(IsExcluded("/data/a.bak"));
}

TEST_F(MaskTest, SeparatorsInARowGiveNoEmptyMasks)
{
    // All three separators occur here, also in a row and at both ends; only the two pieces with
    // text become masks, and they are stored in lower case.
    Use(";*.a;|,*.B,");
    ASSERT_EQ(2u, masks.Masks().size());
    EXPECT_EQ("*.a", masks.Masks()[0]);
    EXPECT_EQ("*.b", masks.Masks()[1]);
    EXPECT_TRUE(IsExcluded("/x/y.B"));
}

TEST_F(MaskTest, SingleStarExcludesEverything)
{
    Use("*");
    EXPECT_TRUE(IsExcluded("/a"));
    // A star also runs across slashes, so one is enough for any depth.
    EXPECT_TRUE(IsExcluded("/data/deep/er/file.txt"));
}

TEST_F(MaskTest, EmptyOrSeparatorOnlyTextExcludesNothing)
{
    for (const char* text : {"", ";;|,"}) {
        Use(text);
        EXPECT_TRUE(masks.Empty()) << text;
        EXPECT_FALSE(IsExcluded("/data/a.tmp")) << text;
    }
}

TEST_F(MaskTest, MaskWithoutLeadingStarMatchesOnlyTheWholePath)
{
    // No star is implied in front: this mask fits only a path of exactly these four characters, in
    // either case.
    Use(".tmp");
    EXPECT_FALSE(IsExcluded("/data/a.tmp"));
    EXPECT_TRUE(IsExcluded(".TMP"));
}

TEST_F(MaskTest, QuestionMarkIsOneCharacter)
{
    // The question mark needs exactly one character: "ab" fits, while "a" has none left for it and
    // "abc" has one too many.
    Use("*/a?.txt");
    EXPECT_TRUE(IsExcluded("/d/ab.txt"));
    EXPECT_FALSE(IsExcluded("/d/a.txt"));
    EXPECT_FALSE(IsExcluded("/d/abc.txt"));
}

TEST_F(MaskTest, BackslashAndSlashBothSeparateFolders)
{
    Use("*\\cache\\*,*/logs/*");
    EXPECT_TRUE(IsExcluded("/home/ann/Cache/x"));
    EXPECT_TRUE(IsExcluded("/home/ann/logs/y"));
    // The mask wants a separator right after "cache", so a longer folder name does not match.
    EXPECT_FALSE(IsExcluded("/home/ann/cachet/x"));
}

}  // namespace

namespace {

// The byte-level screening must give exactly IsExcluded's answers, quirks of the framework's
// matching included.
TEST_F(MaskTest, ExclusionTestAgreesWithIsExcluded)
{
    const char* const maskTexts[] = {
        "*\\~*;*\\tmp\\*;*\\temp\\*;*.tmp;*.bak;*\\Backup*;*\\Folder Settings\\*;*.ldb;*\\Thumbs.db",
        "*?.txt;a*b*c;*/x?y/*;?*", "*.TXT; *.bak", "*\xC3\xA9t\xC3\xA9*;*/\xE6\x96\x87*", "*", "*/*/*/*"};
    const char* const paths[] = {"/data/Report.TMP",     "/data/tmp.txt",        "/data/Tmp/a.txt",
                                 "/data/a.txt",          ".txt",                 "abbc",
                                 "/q/xzy/r",             "/data/\xC3\x89T\xC3\x89.txt", "/d/\xC3\xA9t\xC3\xA9/x",
                                 "/d/\xE6\x96\x87.txt",  "/d/raw\xFF.bak",       "/a/b",
                                 "/data/BACKUP/x.txt",   "/data/Thumbs.DB",      "a"};
    for (const char* text : maskTexts) {
        Use(wxString::FromUTF8(text));
        // A new screen for each text, since it is built from the masks that Use has just replaced.
        engine::ExclusionTest test(masks);
        for (const char* path : paths) {
            // The matcher gets converted text and the screen the bytes themselves; the path with
            // \xFF, which is not valid UTF-8, must still give one answer.
            const wxString wide = PathFromBytes(path);
            EXPECT_EQ(IsExcluded(wide), test.Excludes(path)) << text << " on " << path;
        }
    }
}

}  // namespace

namespace {

// Found by fuzzing: a zero character inside a mask ended it for the matcher but not for the
// byte screen, which then ruled out paths the mask matches.
TEST_F(MaskTest, ZeroCharacterEndsAMaskForScreenAndMatcherAlike)
{
    // The length of 20 is given because a string built from the bare literal would end at the
    // first zero. Cut at their zeros, the three masks act as "*a*a", an empty one that matches
    // none of these paths, and "*.bak".
    Use(PathFromBytes(std::string("*a*a\0*b;\0*.txt;*.bak", 20)));
    engine::ExclusionTest test(masks);
    const struct {
        const char* path;
        bool excluded;
    } cases[] = {{"/aaaa", true}, {"/x/report.txt", false}, {"/x/old.bak", true}, {"/x/b", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.excluded, IsExcluded(PathFromBytes(c.path))) << c.path;
        EXPECT_EQ(c.excluded, test.Excludes(c.path)) << c.path;
    }
}

}  // namespace
