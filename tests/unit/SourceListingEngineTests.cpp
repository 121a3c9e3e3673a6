// Listing a source folder: full paths in strcmp order, shared root rule, what is left out.
#include "EngineTestKit.h"

#include "engine/PathText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

using SourceListingTest = EngineTest;

// The nine names make byte order differ from a walk folder by folder: '-' (0x2D) and '.' (0x2E)
// sort below '/' (0x2F), so "a-b/c" and "a.b" both come before "a/x".
TEST_F(SourceListingTest, FullPathsInByteOrder)
{
    for (const char* name : {"a.b", "a/x", "a/y/z", "ab", "B", "\xC3\xA9", ".hidden", "a-b/c", "a/.h"})
        WriteFile(Src(PathFromBytes(name)), "x");
    // A folder without files adds no entry, so the count below stays at nine.
    fs::create_directories((Src("emptydir")).utf8_string());

    EXPECT_EQ(9u, engine::ListSourceFolder(Src() + "/", listing));

    EXPECT_EQ(PathToBytes(Src()), listing.Root());
    std::vector<std::string> paths;
    for (size_t i = 0; i < listing.Size(); ++i)
        paths.push_back(listing.FullPath(i));
    std::vector<std::string> sorted = paths;
    // strcmp compares bytes as unsigned, so the name starting with 0xC3 sorts after the ASCII
    // ones.
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(sorted, paths);
    EXPECT_EQ(PathToBytes(Src()) + "/.hidden", paths.front());
    EXPECT_TRUE(listing.Contains("/a/y/z"));
    // A folder that only leads to a listed file is not an entry itself.
    EXPECT_FALSE(listing.Contains("/a/y"));
    EXPECT_FALSE(listing.Contains("/A.b"));
    EXPECT_TRUE(listing.Unlisted().empty());
}

TEST_F(SourceListingTest, MissingOrEmptyFolderListsNothing)
{
    EXPECT_EQ(0u, engine::ListSourceFolder(scratch / "missing", listing));
    EXPECT_EQ(0u, engine::ListSourceFolder(wxString(), listing));
    fs::create_directories((Src("only/folders")).utf8_string());
    EXPECT_EQ(0u, engine::ListSourceFolder(Src(), listing));
}

TEST_F(SourceListingTest, ListingStartsAfresh)
{
    WriteFile(Src("a"), "a");
    engine::ListSourceFolder(Src(), listing);
    fs::remove(Src("a").utf8_string());
    WriteFile(Src("b"), "b");
    // The same listing object is filled twice; a count of 2 would mean that "a" survived from the
    // first call.
    EXPECT_EQ(1u, engine::ListSourceFolder(Src(), listing));
    std::string relative;
    EXPECT_EQ("/b", listing.Relative(0, relative));
}

TEST_F(SourceListingTest, UnlistedPathsCoverEverythingBelowThem)
{
    WriteFile(Src("a/f.txt"), "f");
    // The link points to its own folder, so following it would find a/loop/loop/... without end.
    MakeLink(".", Src("a/loop"));
    engine::ListSourceFolder(Src(), listing);
    ASSERT_EQ(std::vector<std::string>({"/a/loop"}), listing.Unlisted());
    EXPECT_TRUE(listing.IsBelowUnlisted("/a/loop"));
    EXPECT_TRUE(listing.IsBelowUnlisted("/a/loop/f.txt"));
    // A prefix counts only where it ends at a whole name: "/a/loopy/x" starts with "/a/loop" but
    // is no part of it.
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/loo"));
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/loopy/x"));
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/f.txt"));
}

}  // namespace

