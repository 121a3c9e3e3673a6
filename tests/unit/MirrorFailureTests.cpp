// Tasks that meet trouble, as one table run through the engine: a full disk, special files,
// link cycles, links in the backup folder, folders the run may not read, a backup folder that
// contains its source and a source that goes away. Each case compares the backup tree, the
// counts, the listing the task kept and the errors it reported.
#include "EngineTestKit.h"

#include "engine/PathText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A small tmpfs over `path` for the lifetime of the object, when this process may mount.
class SmallFileSystem {
public:
    SmallFileSystem(const wxString& path, const char* size) : m_path(path.utf8_string())
    {
        fs::create_directories(m_path);
        const std::string options = std::string("size=") + size;
        m_mounted = mount("brisvane-test", m_path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_path;
    bool m_mounted = false;
};

// What a task run left behind, as the table compares it, and the rest of what it did, which
// must not depend on the number of workers.
struct Outcome {
    engine::RunCounters counts;
    size_t listed = 0;
    std::vector<std::string> unlisted;
    std::vector<engine::ErrorKind> errors;
    std::vector<std::string> kept;      // the listing the task kept, which clearing reads
    std::vector<std::string> reports;   // errors in full and progress reports, in order
};

// copied, deleted, errors
std::vector<int> Counts(const engine::RunCounters& c)
{
    return {c.copied, c.deleted, c.errors};
}

std::string Below(const std::string& path, const std::string& scratch)
{
    return path.compare(0, scratch.size(), scratch) == 0 ? "<scratch>" + path.substr(scratch.size()) : path;
}

Outcome OutcomeOf(const EngineTest& t)
{
    Outcome o;
    o.counts = t.StoredCounts();
    o.listed = t.listedCount;
    o.unlisted = t.listing.Unlisted();
    const std::string scratch = t.scratch.Path().utf8_string();
    for (const engine::EngineError& e : t.observer.errors) {
        o.errors.push_back(e.kind);
        std::ostringstream line;
        line << "error " << int(e.kind) << ' ' << Below(e.path, scratch) << ' ' << Below(e.other, scratch) << ' '
             << e.error << ' ' << e.quiet;
        o.reports.push_back(line.str());
    }
    for (const engine::Progress& p : t.observer.progress) {
        std::ostringstream line;
        line << "progress " << int(p.phase) << ' ' << p.count << ' ' << p.item << ' ' << p.items << ' ' << p.percent
             << ' ' << p.ended;
        o.reports.push_back(line.str());
    }
    std::string relative;
    for (size_t i = 0; i < t.listing.Size(); ++i)
        o.kept.emplace_back(t.listing.Relative(i, relative));
    return o;
}

void EncodeLines(std::ostream& out, const std::vector<std::string>& lines)
{
    out << lines.size() << '\n';
    for (const std::string& line : lines)
        out << line << '\n';
}

std::vector<std::string> DecodeLines(std::istream& in)
{
    size_t count = 0;
    in >> count;
    std::string line;
    std::getline(in, line);
    std::vector<std::string> lines;
    for (size_t i = 0; i < count && std::getline(in, line); ++i)
        lines.push_back(line);
    return lines;
}

// The outcome in a line-based text, for a run in a child process.
std::string Encode(const Outcome& o)
{
    std::ostringstream out;
    out << o.counts.copied << ' ' << o.counts.deleted << ' ' << o.counts.errors << ' ' << o.listed << ' '
        << o.errors.size();
    for (engine::ErrorKind k : o.errors)
        out << ' ' << int(k);
    out << '\n';
    for (const std::vector<std::string>* lines : {&o.unlisted, &o.kept, &o.reports})
        EncodeLines(out, *lines);
    return out.str();
}

Outcome Decode(const std::string& text)
{
    Outcome o;
    std::istringstream in(text);
    size_t errors = 0;
    in >> o.counts.copied >> o.counts.deleted >> o.counts.errors >> o.listed >> errors;
    for (size_t i = 0; i < errors; ++i) {
        int kind = 0;
        in >> kind;
        o.errors.push_back(engine::ErrorKind(kind));
    }
    for (std::vector<std::string>* lines : {&o.unlisted, &o.kept, &o.reports})
        *lines = DecodeLines(in);
    return o;
}

using Kinds = std::vector<engine::ErrorKind>;
constexpr engine::ErrorKind CopyFailed = engine::ErrorKind::CopyFailed;
constexpr engine::ErrorKind Unreadable = engine::ErrorKind::UnreadableFolder;

struct FaultCase {
    const char* name;
    // Builds the fixture; an empty text when it can be built here, else why not.
    std::function<std::string(EngineTest&)> prepare;
    enum class Run { Normal, AsNobody, SourceGoneAfterListing } run;
    engine::RunCounters counts;
    size_t listed;
    std::vector<std::string> tree;  // of the backup folder (the case's own folder when it sets one)
    std::vector<std::string> unlisted;
    Kinds errors;
    std::function<void(EngineTest&)> more;  // checks of the case's own
};

std::unique_ptr<SmallFileSystem> fullDisk;

// A time well in the past that a case sets and later compares: one taken from the clock
// twice could differ by the second that passed between.
constexpr std::int64_t LongAgo = 1'600'000'000;

// Many files over several folders, so that four workers share them out: empty files,
// excluded ones, copies already up to date, and copies blocked by a folder of the same name.
namespace many {

constexpr int Files = 240;
enum class Kind { Empty, Excluded, Blocked, UpToDate, Copied };

Kind KindOf(int i)
{
    if (i % 7 == 0)
        return Kind::Empty;
    if (i % 11 == 0)
        return Kind::Excluded;
    if (i % 13 == 0)
        return Kind::Blocked;
    if (i % 5 == 0)
        return Kind::UpToDate;
    return Kind::Copied;
}

std::string Folder(int i)
{
    return "d" + std::to_string(i % 12);
}

std::string Name(int i)
{
    return Folder(i) + "/f" + std::to_string(i) + (KindOf(i) == Kind::Excluded ? ".tmp" : ".txt");
}

std::string Prepare(EngineTest& t)
{
    for (int i = 0; i < Files; ++i) {
        const wxString name = wxString::FromUTF8(Name(i));
        WriteFile(t.Src(name), KindOf(i) == Kind::Empty ? std::string() : "content " + std::to_string(i));
        SetMTime(t.Src(name), Now() - Day - i);
        if (KindOf(i) == Kind::UpToDate) {
            WriteFile(t.Dest(name), "content " + std::to_string(i));
            SetMTime(t.Dest(name), Now() - Day - i);
        } else if (KindOf(i) == Kind::Blocked) {
            WriteFile(t.Dest(name + "/inner.txt"), "in the way");
        }
    }
    t.SetTask(EngineTaskOptions());
    return std::string();
}

int Count(Kind kind)
{
    int n = 0;
    for (int i = 0; i < Files; ++i)
        n += KindOf(i) == kind;
    return n;
}

std::vector<std::string> Tree()
{
    std::vector<std::string> tree;
    for (int i = 0; i < 12; ++i)
        tree.push_back(Folder(i) + "/");
    for (int i = 0; i < Files; ++i) {
        const Kind kind = KindOf(i);
        if (kind == Kind::Blocked) {
            tree.push_back(Name(i) + "/");
            tree.push_back(Name(i) + "/inner.txt");
        } else if (kind == Kind::Copied || kind == Kind::UpToDate) {
            tree.push_back(Name(i));
        }
    }
    std::sort(tree.begin(), tree.end());
    return tree;
}

}  // namespace many

const FaultCase faultCases[] = {
    {"ManyFilesSharedOutOverWorkers", many::Prepare, FaultCase::Run::Normal,
     {many::Count(many::Kind::Copied), 0, many::Count(many::Kind::Blocked)}, size_t(many::Files), many::Tree(), {},
     Kinds(size_t(many::Count(many::Kind::Blocked)), CopyFailed),
     [](EngineTest& t) {
         EXPECT_EQ(size_t(many::Files - many::Count(many::Kind::Empty)), t.listing.Size());
         EXPECT_EQ("content 1", ReadFile(t.Dest("d1/f1.txt")));
     }},
    {"FullDiskCountsOneErrorAndKeepsTheOldCopy",
     [](EngineTest& t) {
         fullDisk = std::make_unique<SmallFileSystem>(t.Dest(), "256k");
         if (!fullDisk->Mounted())
             return std::string("cannot mount a small file system here");
         WriteFile(t.Dest("big.bin"), "old copy");
         SetMTime(t.Dest("big.bin"), LongAgo);
         WriteFile(t.Src("big.bin"), std::string(1 << 20, 'x'));
         WriteFile(t.Src("small.txt"), "fits");
         t.SetTask(EngineTaskOptions());
         return std::string();
     },
     FaultCase::Run::Normal, {1, 0, 1}, 2, {"big.bin", "small.txt"}, {}, {CopyFailed},  // no temporary file
     [](EngineTest& t) {
         EXPECT_EQ("old copy", ReadFile(t.Dest("big.bin")));
         EXPECT_EQ(LongAgo, MTime(t.Dest("big.bin")));
         fullDisk.reset();
     }},
    {"SpecialFilesAreNeverOpened",
     [](EngineTest& t) {
         EXPECT_EQ(0, mkfifo(t.Src("pipe").utf8_str(), 0644));
         WriteFile(t.Src("a.txt"), "a");
         WriteFile(t.Src("b.txt"), "b");
         SetMTime(t.Src("b.txt"), Now() - Day);
         fs::create_directories(fs::path(t.Dest().utf8_string()));
         EXPECT_EQ(0, mkfifo(t.Dest("b.txt").utf8_str(), 0644));  // a FIFO where a copy belongs
         t.SetTask(EngineTaskOptions());
         return std::string();
     },
     FaultCase::Run::Normal, {2, 0, 0}, 3, {"a.txt", "b.txt"}, {}, {},
     [](EngineTest& t) {
         EXPECT_FALSE(t.listing.Contains("/pipe"));  // treated like an empty file
         ASSERT_TRUE(fs::is_regular_file(fs::path(t.Dest("b.txt").utf8_string())));
         EXPECT_EQ("b", ReadFile(t.Dest("b.txt")));
     }},
    {"LinkCyclesInTheSourceEnd",
     [](EngineTest& t) {
         WriteFile(t.Src("a/f.txt"), "f");
         MakeLink("..", t.Src("a/up"));
         MakeLink(".", t.Src("self"));
         MakeLink("a", t.Src("b"));  // a second way into a: listed under both names
         WriteFile(t.Src("target.txt"), "t");
         MakeLink("target.txt", t.Src("link.txt"));
         MakeLink("missing", t.Src("dangling"));
         t.SetTask(EngineTaskOptions());
         return std::string();
     },
     FaultCase::Run::Normal, {4, 0, 0}, 4, {"a/", "a/f.txt", "b/", "b/f.txt", "link.txt", "target.txt"},
     {"/a/up", "/b/up", "/self"}, {},
     [](EngineTest& t) { EXPECT_EQ("t", ReadFile(t.Dest("link.txt"))); }},  // the link's file, as a regular copy
    {"LinksInTheBackupFolderNeverReachOutside",
     [](EngineTest& t) {
         const wxString outside = t.scratch / "outside";
         WriteFile(outside + "/o.txt", "outside");
         EXPECT_EQ(0, chmod((outside + "/o.txt").utf8_str(), 0444));
         SetMTime(outside + "/o.txt", LongAgo);
         WriteFile(t.Src("docs/d.txt"), "d");
         WriteFile(t.Src("keep.txt"), "k");
         MakeLink(outside, t.Dest("out"));
         MakeLink(outside + "/o.txt", t.Dest("olink.txt"));
         MakeLink(outside, t.Dest("docs"));  // where the source has a real folder
         for (const char* link : {"out", "olink.txt", "docs"})
             SetMTime(t.Dest(link), Now() - 90 * Day);
         t.SetTask(ClearingNow());
         return std::string();
     },
     // keep.txt copied; docs/d.txt refused through the link; the three links themselves deleted
     FaultCase::Run::Normal, {1, 3, 1}, 2, {"keep.txt"}, {}, {CopyFailed},
     [](EngineTest& t) {
         const wxString outside = t.scratch / "outside";
         EXPECT_EQ(std::vector<std::string>({"o.txt"}), TreeOf(outside));
         EXPECT_EQ("outside", ReadFile(outside + "/o.txt"));
         EXPECT_EQ(mode_t(0444), ModeOf(outside + "/o.txt"));
         EXPECT_EQ(LongAgo, MTime(outside + "/o.txt"));
         t.RunTask();  // with the link gone, the folder is made for real
         EXPECT_EQ("d", ReadFile(t.Dest("docs/d.txt")));
     }},
    // The source folder lies inside the backup folder: clearing would map each source file to
    // a path that does not exist, and copies of a subfolder named like the source would land
    // on source files.
    {"BackupFolderAboveItsSourceLeavesTheSourceAlone",
     [](EngineTest& t) {
         const wxString source = t.scratch / "b/src";
         WriteFile(source + "/f.txt", "f");
         WriteFile(source + "/sub/g.txt", "g");
         WriteFile(source + "/x.txt", "source x");
         WriteFile(source + "/src/x.txt", "nested x");
         fs::create_directories(fs::path((source + "/emptydir").utf8_string()));
         for (const char* f : {"/f.txt", "/sub/g.txt", "/x.txt", "/src/x.txt"})
             SetMTime(source + f, Now() - 60 * Day);
         t.SetTask(ClearingNow(), t.scratch / "b", source);
         return std::string();
     },
     // /src/x.txt would have overwritten the source's x.txt
     FaultCase::Run::Normal, {3, 0, 1}, 4, {"f.txt", "src/", "src/emptydir/", "src/f.txt", "src/src/",
                                             "src/src/x.txt", "src/sub/", "src/sub/g.txt", "src/x.txt",
                                             "sub/", "sub/g.txt", "x.txt"},
     {}, {CopyFailed},
     [](EngineTest& t) {
         const wxString source = t.scratch / "b/src";
         EXPECT_EQ("source x", ReadFile(source + "/x.txt"));
         EXPECT_EQ("nested x", ReadFile(source + "/src/x.txt"));
         EXPECT_EQ("g", ReadFile(t.scratch / "b/sub/g.txt"));
     }},
    // The drive is unplugged after the listing: the folder is gone, or an empty one is left.
    {"SourceGoneDuringTheTaskClearsNothing",
     [](EngineTest& t) {
         WriteFile(t.Src("a.txt"), "a");
         WriteFile(t.Dest("a.txt"), "copy");
         WriteFile(t.Dest("b.txt"), "copy");
         SetMTime(t.Dest("a.txt"), Now() - 60 * Day);
         SetMTime(t.Dest("b.txt"), Now() - 60 * Day);
         t.SetTask(ClearingNow());
         return std::string();
     },
     FaultCase::Run::SourceGoneAfterListing, {0, 0, 1}, 1, {"a.txt", "b.txt"}, {},
     {engine::ErrorKind::SourceGoneNotCleared},
     [](EngineTest& t) {
         EXPECT_EQ("copy", ReadFile(t.Dest("a.txt")));
         EXPECT_EQ("copy", ReadFile(t.Dest("b.txt")));
     }},
    // Root reads every folder: the run is made by an unprivileged user in a child process.
    {"UnreadableSourceFoldersNeverCauseDeletion",
     [](EngineTest& t) {
         if (geteuid() != 0)
             return std::string("needs root to switch to an unprivileged user");
         WriteFile(t.Src("open.txt"), "o");
         WriteFile(t.Src("locked/secret.txt"), "s");
         WriteFile(t.Src("nosearch/f.txt"), "f");  // names readable, status not
         WriteFile(t.Dest("locked/secret.txt"), "old");
         WriteFile(t.Dest("nosearch/f.txt"), "old");
         WriteFile(t.Dest("gone.txt"), "g");
         for (const char* f : {"locked/secret.txt", "nosearch/f.txt", "gone.txt"})
             SetMTime(t.Dest(f), Now() - 60 * Day);
         t.SetTask(ClearingNow());
         GiveToNobody(t.scratch.Path());
         EXPECT_EQ(0, chmod(t.Src("locked").utf8_str(), 0));
         EXPECT_EQ(0, chmod(t.Src("nosearch").utf8_str(), 0644));
         return std::string();
     },
     // nosearch/f.txt is listed by name, cannot be read and counts one error; its copy stays
     FaultCase::Run::AsNobody, {1, 1, 1}, 2, {"locked/", "locked/secret.txt", "nosearch/", "nosearch/f.txt", "open.txt"},
     {"/locked"}, {Unreadable, engine::ErrorKind::UnreadableFile},
     [](EngineTest& t) {
         EXPECT_EQ("old", ReadFile(t.Dest("locked/secret.txt")));
         EXPECT_EQ("old", ReadFile(t.Dest("nosearch/f.txt")));
         EXPECT_EQ("o", ReadFile(t.Dest("open.txt")));
     }},
    // Nothing can be written in the backup folder: each failure is counted and named.
    {"ReadOnlyBackupFolderNamesEveryError",
     [](EngineTest& t) {
         if (geteuid() != 0)
             return std::string("needs root to switch to an unprivileged user");
         WriteFile(t.Src("new.txt"), "n");
         WriteFile(t.Dest("old.txt"), "o");
         SetMTime(t.Dest("old.txt"), Now() - 60 * Day);
         t.SetTask(ClearingNow());
         GiveToNobody(t.scratch.Path());
         EXPECT_EQ(0, chown(t.Dest().utf8_str(), 0, 0));
         EXPECT_EQ(0, chmod(t.Dest().utf8_str(), 0755));
         return std::string();
     },
     FaultCase::Run::AsNobody, {0, 0, 3}, 1, {"old.txt"}, {},
     {CopyFailed, engine::ErrorKind::FileNotDeleted, engine::ErrorKind::RecordNotWritten},
     [](EngineTest& t) { EXPECT_EQ("o", ReadFile(t.Dest("old.txt"))); }},
};

// The errors a task counts among `kinds`: all but those named without counting.
int CountedAmong(const Kinds& kinds)
{
    return int(std::count_if(kinds.begin(), kinds.end(), [](engine::ErrorKind k) {
        return k != engine::ErrorKind::UnreadableFolder && k != engine::ErrorKind::FolderNotCreated;
    }));
}

// One run of a case in a fixture of its own.
class FaultFixture : public EngineTest {
public:
    void TestBody() override {}

    Outcome Run(FaultCase::Run how)
    {
        switch (how) {
        case FaultCase::Run::Normal:
            RunTask();
            break;
        case FaultCase::Run::SourceGoneAfterListing:
            engine::ListSourceFolder(sourcePath, listing);
            fs::rename(Src().utf8_string(), (scratch / "away").utf8_string());
            fs::create_directories(Src().utf8_string());
            RunTask(false);
            break;
        case FaultCase::Run::AsNobody: {
            const wxString resultFile = scratch / "outcome.txt";
            const int status = RunAsNobody([this, resultFile] {
                RunTask();
                std::ofstream(resultFile.utf8_string()) << Encode(OutcomeOf(*this));
                return 0;
            });
            EXPECT_EQ(0, status) << "could not run as nobody";
            const Outcome outcome = Decode(ReadFile(resultFile));
            fs::remove(resultFile.utf8_string());
            return outcome;
        }
        }
        return OutcomeOf(*this);
    }
};

using FaultRun = ::testing::TestWithParam<FaultCase>;

// Each case runs with one worker and with four: both meet the table, and everything else
// they did (the listing kept, every report and its order) is the same.
TEST_P(FaultRun, KeepsTheBackupSafeAndCountsWhatFailed)
{
    const FaultCase& c = GetParam();
    std::vector<Outcome> outcomes;
    std::vector<std::vector<std::string>> trees;
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        FaultFixture t;
        const std::string unavailable = c.prepare(t);
        if (!unavailable.empty())
            GTEST_SKIP() << unavailable;
        t.job.fileWorkers = workers;

        const Outcome outcome = t.Run(c.run);

        EXPECT_EQ(Counts(c.counts), Counts(outcome.counts));
        EXPECT_EQ(c.listed, outcome.listed);
        EXPECT_EQ(c.unlisted, outcome.unlisted);
        EXPECT_EQ(c.errors, outcome.errors);
        EXPECT_EQ(outcome.counts.errors, CountedAmong(outcome.errors)) << "every counted error is named";
        EXPECT_EQ(c.tree, TreeOf(t.backupPath));
        trees.push_back(TreeOf(t.backupPath));
        c.more(t);
        outcomes.push_back(outcome);
    }
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(outcomes[0].kept, outcomes[1].kept);
    EXPECT_EQ(outcomes[0].reports, outcomes[1].reports);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultRun, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
