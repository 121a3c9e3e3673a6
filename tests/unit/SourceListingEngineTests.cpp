// Listing a source folder: full paths in strcmp order, shared root rule, what is left out.
#include "EngineTestKit.h"

#include "engine/PathText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

using SourceListingTest = EngineTest;

TEST_F(SourceListingTest, FullPathsInByteOrder)
{
    for (const char* name : {"a.b", "a/x", "a/y/z", "ab", "B", "\xC3\xA9", ".hidden", "a-b/c", "a/.h"})
        WriteFile(Src(PathFromBytes(name)), "x");
    fs::create_directories((Src("emptydir")).utf8_string());

    EXPECT_EQ(9u, ListSourceFolder(Src() + "/", listing));

    EXPECT_EQ(PathToBytes(Src()), listing.Root());
    std::vector<std::string> paths;
    for (size_t i = 0; i < listing.Size(); ++i)
        paths.push_back(listing.FullPath(i));
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(sorted, paths);
    EXPECT_EQ(PathToBytes(Src()) + "/.hidden", paths.front());
    EXPECT_TRUE(listing.Contains("/a/y/z"));
    EXPECT_FALSE(listing.Contains("/a/y"));
    EXPECT_FALSE(listing.Contains("/A.b"));
    EXPECT_TRUE(listing.Unlisted().empty());
}

TEST_F(SourceListingTest, MissingOrEmptyFolderListsNothing)
{
    EXPECT_EQ(0u, ListSourceFolder(scratch / "missing", listing));
    EXPECT_EQ(0u, ListSourceFolder(wxString(), listing));
    fs::create_directories((Src("only/folders")).utf8_string());
    EXPECT_EQ(0u, ListSourceFolder(Src(), listing));
}

TEST_F(SourceListingTest, ListingStartsAfresh)
{
    WriteFile(Src("a"), "a");
    ListSourceFolder(Src(), listing);
    fs::remove(Src("a").utf8_string());
    WriteFile(Src("b"), "b");
    EXPECT_EQ(1u, ListSourceFolder(Src(), listing));
    EXPECT_EQ("/b", listing.Relative(0));
}

TEST_F(SourceListingTest, UnlistedPathsCoverEverythingBelowThem)
{
    WriteFile(Src("a/f.txt"), "f");
    MakeLink(".", Src("a/loop"));
    ListSourceFolder(Src(), listing);
    ASSERT_EQ(std::vector<std::string>({"/a/loop"}), listing.Unlisted());
    EXPECT_TRUE(listing.IsBelowUnlisted("/a/loop"));
    EXPECT_TRUE(listing.IsBelowUnlisted("/a/loop/f.txt"));
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/loo"));
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/loopy/x"));
    EXPECT_FALSE(listing.IsBelowUnlisted("/a/f.txt"));
}

}  // namespace

namespace {

// Enough paths to fill more than one text chunk, added out of order and sorted.
TEST(PathListTest, SortsAndFindsAcrossChunks)
{
    PathList list;
    std::vector<std::string> paths;
    for (int i = 0; i < 60000; ++i)
        paths.push_back("/folder" + std::to_string((i * 7919) % 60000) + "/some-longer-file-name.dat");
    for (const std::string& p : paths)
        ASSERT_TRUE(list.Add(p));
    EXPECT_FALSE(list.IsSorted());
    list.Sort();
    EXPECT_TRUE(list.IsSorted());
    std::sort(paths.begin(), paths.end());
    for (size_t i = 0; i < paths.size(); i += 997)
        EXPECT_EQ(paths[i], list.At(i));
    EXPECT_TRUE(list.Contains(paths.back()));
    EXPECT_TRUE(list.Contains("/folder0/some-longer-file-name.dat"));
    EXPECT_FALSE(list.Contains("/folder0/some-longer-file-name.da"));
    EXPECT_FALSE(list.Add(std::string(1 << 20, 'x')));  // longer than a chunk
}

}  // namespace
