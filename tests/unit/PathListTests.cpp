// The compact path list: entries come back as they went in, look-ups are exact, and dropping
// entries in place keeps the rest intact, across runs split by subfolders and across chunks.
#include "engine/PathList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());  // std::string compares bytes as unsigned: strcmp order
    return paths;
}

// Adds `paths` (sorted) and checks every entry reads back and is found.
void Fill(engine::PathList& list, const std::vector<std::string>& paths)
{
    for (const std::string& p : paths)
        ASSERT_TRUE(list.Add(p)) << p;
}

void ExpectHolds(const engine::PathList& list, const std::vector<std::string>& paths)
{
    ASSERT_EQ(paths.size(), list.Size());
    std::string buffer;
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_EQ(paths[i], list.PathAt(i, buffer)) << i;
        const engine::PathList::Entry e = list.At(i);
        ASSERT_EQ(paths[i], std::string(e.folder) + "/" + std::string(e.name)) << i;
        ASSERT_TRUE(list.Contains(paths[i])) << paths[i];
    }
    EXPECT_TRUE(list.IsSorted());
}

// Near neighbours of `path` that are not in the list unless listed themselves.
std::vector<std::string> NeighboursOf(const std::string& path)
{
    return {path.substr(0, path.size() - 1), path + "/x", path + "0", path + ".", path + "\xFF",
            path.substr(0, path.rfind('/')), path.substr(0, path.rfind('/') + 1)};
}

void ExpectAbsentNeighbours(const engine::PathList& list, const std::vector<std::string>& paths)
{
    for (const std::string& p : paths) {
        for (const std::string& near : NeighboursOf(p)) {
            const bool listed = std::binary_search(paths.begin(), paths.end(), near);
            EXPECT_EQ(listed, list.Contains(near)) << near;
        }
    }
}

TEST(PathListTest, ReadsBackAndFindsExactly)
{
    struct Case {
        const char* what;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"one file at the top", {"/f"}},
        {"a folder's files split by a subfolder's contents",
         {"/a/a.txt", "/a/b/1", "/a/b/c/2", "/a/b/z", "/a/c.txt", "/a/d/e", "/a/z.txt", "/b"}},
        {"names around '/'", {"/a!", "/a.b", "/a/b", "/a/b.c", "/a/b/c", "/a0", "/a0/b", "/ab"}},
        {"bytes from 0x80", {"/\x7F", "/\xC3\xA9", "/\xC3\xA9/\xC3\xA9", "/\xC3\xA9\xC3\xA9", "/\xFF", "/\xFF/\xFF"}},
        {"deep and shallow alternating", {"/1", "/a/b/c/d/e/f", "/a/b/g", "/a/h", "/b/c/d", "/c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> paths = Sorted(c.paths);
        ASSERT_EQ(paths, c.paths) << "the case must be in byte order";
        engine::PathList list;
        Fill(list, paths);
        ExpectHolds(list, paths);
        ExpectAbsentNeighbours(list, paths);
        for (const char* absent : {"", "/", "//a", "/A", "/zz", "/a/"})
            EXPECT_EQ(std::binary_search(paths.begin(), paths.end(), absent), list.Contains(absent)) << absent;
    }
}

TEST(PathListTest, RefusesWhatCannotBeAnEntry)
{
    engine::PathList list;
    EXPECT_FALSE(list.Add("no-slash"));
    EXPECT_FALSE(list.Add("/folder/"));  // no name
    EXPECT_FALSE(list.Add("/a", "b/c"));
    const std::string chunk(engine::TextChunks::ChunkSize, 'n');
    EXPECT_FALSE(list.Add("/" + chunk));             // a name longer than a chunk
    EXPECT_FALSE(list.Add("/" + chunk + "/f"));      // so is the folder
    EXPECT_TRUE(list.Add("/" + chunk.substr(1)));    // with its end mark, exactly a chunk
    EXPECT_TRUE(list.Add("/o"));
    EXPECT_EQ(2u, list.Size());
    EXPECT_TRUE(list.Contains("/o"));
    EXPECT_TRUE(list.Contains("/" + chunk.substr(1)));
    EXPECT_FALSE(list.Contains("/" + chunk.substr(2)));
}

// Enough names for several chunks, in folders whose files are split by subfolders, so that
// entries straddle chunk ends and runs.
std::vector<std::string> ManyPaths()
{
    std::vector<std::string> paths;
    const std::string filler(40, 'x');
    for (int top = 0; top < 30; ++top) {
        const std::string folder = "/top" + std::to_string(top);
        for (int f = 0; f < 300; ++f)
            paths.push_back(folder + "/a" + std::to_string(f) + filler);
        for (int sub = 0; sub < 10; ++sub) {
            for (int f = 0; f < 20; ++f)
                paths.push_back(folder + "/m" + std::to_string(sub) + "/" + std::to_string(f) + filler);
        }
        for (int f = 0; f < 300; ++f)
            paths.push_back(folder + "/z" + std::to_string(f) + filler);
    }
    return Sorted(paths);
}

TEST(PathListTest, HoldsMoreThanOneChunk)
{
    const std::vector<std::string> paths = ManyPaths();
    engine::PathList list;
    Fill(list, paths);
    ExpectHolds(list, paths);
    std::vector<std::string> some;
    for (size_t i = 0; i < paths.size(); i += 37)
        some.push_back(paths[i]);
    ExpectAbsentNeighbours(list, some);
}

TEST(PathListTest, RetainKeepsTheRestInOrder)
{
    const std::vector<std::string> paths = ManyPaths();
    struct Case {
        const char* what;
        bool (*keep)(size_t i, const std::string& path);
    };
    const Case cases[] = {
        {"all", [](size_t, const std::string&) { return true; }},
        {"none", [](size_t, const std::string&) { return false; }},
        {"every third", [](size_t i, const std::string&) { return i % 3 != 0; }},
        {"subfolders gone: the runs around them join",
         [](size_t, const std::string& p) { return p.find("/m") == std::string::npos; }},
        {"only the last", [](size_t i, const std::string&) { return i == 30 * 800 - 1; }},
        {"runs of 17 kept, 5 dropped", [](size_t i, const std::string&) { return i % 22 < 17; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PathList list;
        Fill(list, paths);
        std::vector<bool> keep(paths.size());
        std::vector<std::string> kept, dropped;
        for (size_t i = 0; i < paths.size(); ++i) {
            keep[i] = c.keep(i, paths[i]);
            (keep[i] ? kept : dropped).push_back(paths[i]);
        }
        list.Retain(keep);
        ExpectHolds(list, kept);
        for (size_t i = 0; i < dropped.size(); i += 7)
            EXPECT_FALSE(list.Contains(dropped[i])) << dropped[i];
        EXPECT_EQ(kept.empty(), list.Empty());
    }
}

// Splits "/a/b" into its folder "/a" and name "b".
std::pair<std::string, std::string> Split(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The paths a walk of a backup folder may ask about: every listed path and its neighbours
// that can be files, in byte order.
std::vector<std::string> AskedAbout(const std::vector<std::string>& paths)
{
    std::vector<std::string> asked = paths;
    for (const std::string& p : paths) {
        for (const std::string& near : NeighboursOf(p)) {
            if (near.size() > 1 && near[0] == '/' && near.back() != '/')
                asked.push_back(near);
        }
    }
    asked.push_back("/\xFF\xFF/z");
    asked = Sorted(asked);
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    return asked;
}

// Asks `seeker` about `asked` in the given order and compares each answer, and the position
// of each path found, with the sorted `paths`.
void ExpectSeekerAnswers(engine::PathList::Seeker& seeker, const std::vector<std::string>& paths,
                         const std::vector<std::string>& asked)
{
    for (const std::string& a : asked) {
        const auto [folder, name] = Split(a);
        const auto at = std::lower_bound(paths.begin(), paths.end(), a);
        const bool listed = at != paths.end() && *at == a;
        ASSERT_EQ(listed, seeker.Contains(folder, name)) << a;
        if (listed) {
            ASSERT_EQ(size_t(at - paths.begin()), seeker.Position()) << a;
        }
    }
}

// The seeker follows a walk in byte order through runs split by subfolders, names next to
// "/" in byte order and bytes from 0x80; asked out of order it still answers right.
TEST(PathListTest, SeekerAnswersAsTheListDoesInAnyOrder)
{
    struct Case {
        const char* what;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"nothing listed", {}},
        {"a folder's files split by a subfolder's contents",
         {"/a/a.txt", "/a/b/1", "/a/b/c/2", "/a/b/z", "/a/c.txt", "/a/d/e", "/a/z.txt", "/b"}},
        {"names around '/'", {"/a!", "/a!/b", "/a.b", "/a/b", "/a/b.c", "/a/b/c", "/a0", "/a0/b", "/ab"}},
        {"bytes from 0x80", {"/\x7F", "/\xC3\xA9", "/\xC3\xA9/\xC3\xA9", "/\xC3\xA9\xC3\xA9", "/\xFF", "/\xFF/\xFF"}},
        {"several blocks over many runs", ManyPaths()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> paths = Sorted(c.paths);
        engine::PathList list;
        Fill(list, paths);
        std::vector<std::string> asked = AskedAbout(paths);
        if (asked.size() > 5000) {
            std::vector<std::string> some;  // every listed path, and a share of the others
            for (size_t i = 0; i < asked.size(); ++i) {
                if (i % 5 == 0 || std::binary_search(paths.begin(), paths.end(), asked[i]))
                    some.push_back(asked[i]);
            }
            asked.swap(some);
        }
        engine::PathList::Seeker forward(list);
        ExpectSeekerAnswers(forward, paths, asked);
        std::reverse(asked.begin(), asked.end());
        engine::PathList::Seeker backward(list);
        ExpectSeekerAnswers(backward, paths, asked);
        // A walk that skips ahead, then comes back to the start.
        engine::PathList::Seeker jumping(list);
        std::vector<std::string> jumps = {asked.front(), asked.back(), asked[asked.size() / 2]};
        ExpectSeekerAnswers(jumping, paths, jumps);
        for (const std::string& a : asked) {
            const auto [folder, name] = Split(a);
            EXPECT_EQ(list.Contains(a), list.Contains(folder, name)) << a;
        }
    }
}

TEST(PathListTest, ClearStartsAfresh)
{
    engine::PathList list;
    Fill(list, {"/a/b", "/c"});
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Contains("/c"));
    Fill(list, {"/a", "/b/c"});
    ExpectHolds(list, {"/a", "/b/c"});
}

}  // namespace
