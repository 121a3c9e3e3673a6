// Which backup files clearing takes for orphans, through the whole task: files the copy phase
// did not copy (empty ones) between excluded and included ones, names next to "/" in byte
// order, bytes from 0x80, and one source shared by tasks with different exclusion masks.
#include "EngineTestKit.h"

#include "engine/PathText.h"
#include "engine/SourceRun.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct SourceFile {
    const char* path;
    const char* content;  // "" is an empty file, which is listed but not copied
};

struct OrphanCase {
    const char* name;
    bool exclude;
    std::vector<SourceFile> source;
    std::vector<const char*> backupOnly;  // backup files with no source file
    std::vector<std::string> tree;        // the backup folder afterwards
    int deleted;
};

void PrintTo(const OrphanCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every source file has an old backup copy that differs from it; "*.bak" is excluded, empty
// ones too.
const OrphanCase orphanCases[] = {
    {"ExcludedFilesAmongUncopiedOnesGo",
     true,
     {{"a0.txt", ""}, {"a1.txt", "x"}, {"a2.bak", "x"}, {"a3.txt", ""}, {"a4.bak", "x"}, {"a5.txt", "x"}, {"a6.bak", ""},
      {"d/b.bak", "x"}, {"d/e.txt", ""}, {"d/sub/c.txt", "x"}, {"d/z.bak", "x"}, {"d.e/y.bak", "x"},
      {"d0/\xC3\xA9.bak", "x"}, {"d0/\xC3\xA9.txt", "x"}},
     {},
     {"a0.txt", "a1.txt", "a3.txt", "a5.txt", "d.e/", "d/", "d/e.txt", "d/sub/", "d/sub/c.txt", "d0/",
      "d0/\xC3\xA9.txt"},
     7},
    {"WithExclusionOffEveryCopyStays",
     false,
     {{"a0.txt", ""}, {"a2.bak", "x"}, {"a3.txt", ""}, {"d/b.bak", "x"}, {"d/sub/c.txt", "x"}},
     {},
     {"a0.txt", "a2.bak", "a3.txt", "d/", "d/b.bak", "d/sub/", "d/sub/c.txt"},
     0},
    {"NamesNextToTheSlashAreTheirOwn",
     true,
     {{"a/b", "x"}, {"a.b/c", "x"}, {"a0", ""}, {"\xC3\xA9/f", "x"}, {"\xFF/\xFE", "x"}},
     {"a!", "a.b/b", "a/a", "a/c", "a1", "\xC3\xA9.f", "\xC3\xA9/e", "\xC3\xA9/g", "\xFF/\xFF", "\xFF" "0"},
     {"a.b/", "a.b/c", "a/", "a/b", "a0", "\xC3\xA9/", "\xC3\xA9/f", "\xFF/", "\xFF/\xFE"},
     10},
};

// Writes the file at `path` (bytes, any encoding) below `root`, `age` seconds old.
void WriteAged(const wxString& root, const std::string& path, const std::string& content, std::int64_t age)
{
    const fs::path file = fs::path(PathToBytes(root)) / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    const struct timespec times[2] = {{time_t(Now() - age), 0}, {time_t(Now() - age), 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), times, 0)) << path;
}

std::string ReadAt(const wxString& root, const std::string& path)
{
    std::ifstream in(fs::path(PathToBytes(root)) / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ClearOrphans : public EngineTest, public ::testing::WithParamInterface<OrphanCase> {
protected:
    void Prepare(const OrphanCase& c)
    {
        for (const SourceFile& f : c.source) {
            WriteAged(Src(), f.path, f.content, 0);
            WriteAged(Dest(), f.path, "old copy", 60 * Day);
        }
        for (const char* path : c.backupOnly)
            WriteAged(Dest(), path, "orphan", 60 * Day);
        EngineTaskOptions options = ClearingNow();
        options.exclude = c.exclude;
        options.excludeText = "*.bak";
        SetTask(options);
    }
};

TEST_P(ClearOrphans, RemovesExactlyTheOrphans)
{
    const OrphanCase& c = GetParam();
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        fs::remove_all(fs::path(Src().utf8_string()));
        fs::remove_all(fs::path(Dest().utf8_string()));
        Prepare(c);
        job.fileWorkers = workers;
        RunTask();
        EXPECT_EQ(c.tree, TreeOf(Dest()));
        EXPECT_EQ(c.deleted, StoredCounts().deleted);
        EXPECT_EQ(0, StoredCounts().errors);
        for (const SourceFile& f : c.source) {
            // Empty source files are not copied: their old copies stay unless excluded.
            if (std::string(f.content).empty() && (!c.exclude || !wxString(f.path).EndsWith(".bak"))) {
                EXPECT_EQ("old copy", ReadAt(Dest(), f.path)) << f.path;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClearOrphans, ::testing::ValuesIn(orphanCases),
                         [](const ::testing::TestParamInfo<OrphanCase>& param) { return std::string(param.param.name); });

// Two tasks share one listing of their source, each with its own masks: what one task
// excludes, the other copies and keeps, whichever runs first.
TEST_F(EngineTest, AFileExcludedByOneTaskOfASourceStaysInTheOther)
{
    WriteFile(Src("notes.log"), "n");
    WriteFile(Src("doc.txt"), "d");
    struct Task {
        const char* backup;
        const char* masks;
    };
    const Task orders[2][2] = {{{"logs-out", "*.log"}, {"txt-out", "*.txt"}},
                               {{"txt-out", "*.txt"}, {"logs-out", "*.log"}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0].backup);
        engine::SourceSpec source;
        source.sourcePath = PathToBytes(Src());
        for (const Task& t : order) {
            const wxString backup = scratch / t.backup;
            fs::remove_all(fs::path(backup.utf8_string()));
            for (const char* name : {"notes.log", "doc.txt"}) {
                WriteFile(backup + "/" + name, "old copy");
                SetMTime(backup + "/" + name, Now() - 60 * Day);
            }
            engine::TaskSpec backupTask;
            backupTask.backupPath = PathToBytes(backup);
            backupTask.masks = t.masks;
            backupTask.clear = true;
            backupTask.clearDays = 0;
            source.tasks.push_back(backupTask);
        }
        engine::SourceListing shared;
        observer.results.clear();
        job.fileWorkers = 4;
        engine::JobRun run(job, observer, cancel);
        EXPECT_EQ(engine::Outcome::Done, run.RunSource(source, shared));
        EXPECT_EQ(std::vector<std::string>({"doc.txt"}), TreeOf(scratch / "logs-out"));
        EXPECT_EQ("d", ReadFile(scratch / "logs-out/doc.txt"));
        EXPECT_EQ(std::vector<std::string>({"notes.log"}), TreeOf(scratch / "txt-out"));
        EXPECT_EQ("n", ReadFile(scratch / "txt-out/notes.log"));
        ASSERT_EQ(2u, observer.results.size());
        for (const engine::TaskResult& r : observer.results) {
            EXPECT_EQ(1, r.counters.copied);
            EXPECT_EQ(1, r.counters.deleted);
        }
    }
}

}  // namespace
