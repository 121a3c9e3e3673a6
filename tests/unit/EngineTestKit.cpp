/*
 * Runs one engine task over scratch folders in-process and keeps what it reported, so that tests
 * can compare reports, counts and files on disk. A test sets the task first; running it builds a
 * fresh source list in the shared job, passes the listing, observer and cancel token to the
 * engine, then replays the recorded progress through the model behind the window. After each run
 * the error reports are checked against the counted errors. The remaining helpers read or set file
 * state without following links, and run work in a forked child that answers only through its exit
 * code.
 */
#include "EngineTestKit.h"

#include "engine/PathText.h"
#include "engine/SourceRun.h"
#include "runs/ProgressModel.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

void RecordingObserver::OnProgress(const engine::Progress& p)
{
    progress.push_back(p);
    // The report is stored before the question is asked, so the one that triggers a cancel is
    // itself in `progress`.
    if (cancelWhen && cancel && cancelWhen(p))
        cancel->Request();
}

// Replays the reports through a fresh ProgressModel. Without any report the gauge fields keep
// their -99, which tells "never shown" from a real value.
ShownProgress ShownOf(const engine::RunJob& job, const RecordingObserver& observer)
{
    ShownProgress picture;
    ProgressModel model(job);
    for (const engine::Progress& p : observer.progress) {
        if (model.Apply(p))
            picture.shown.push_back(model.Text());
        picture.gaugeRange = model.GaugeRange();
        picture.gaugeValue = model.GaugeValue();
    }
    // The model is told of the end only if a task result arrived; otherwise a busy state left by
    // the last report stays visible in `busyDepth`.
    if (!observer.results.empty())
        model.TaskFinished();
    picture.busyDepth = model.Busy() ? 1 : 0;
    return picture;
}

EngineTaskOptions ClearingNow()
{
    EngineTaskOptions options;
    options.clear = true;
    options.clearDays = 0;
    return options;
}

EngineTest::EngineTest()
{
    sourcePath = Src();
    backupPath = Dest();
    fs::create_directories(fs::path(Src().utf8_string()));
    observer.cancel = &cancel;
}

wxString EngineTest::Src(const wxString& relative) const
{
    return relative.empty() ? scratch / "src" : scratch / ("src/" + relative);
}

wxString EngineTest::Dest(const wxString& relative) const
{
    return relative.empty() ? scratch / "dest" : scratch / ("dest/" + relative);
}

void EngineTest::SetTask(const EngineTaskOptions& options, const wxString& backup, const wxString& source)
{
    task = options;
    // An empty source keeps the one set before, whereas an empty backup goes back to Dest().
    if (!source.empty())
        sourcePath = source;
    backupPath = backup.empty() ? Dest() : backup;
}

bool EngineTest::RunTask(bool listAgain)
{
    engine::TaskSpec taskSpec;
    taskSpec.backupPath = PathToBytes(backupPath);
    taskSpec.exclude = task.exclude;
    taskSpec.masks = PathToBytes(task.excludeText);
    taskSpec.clear = task.clear;
    taskSpec.clearDays = task.clearDays;
    taskSpec.ignoreFileTime = task.ignoreFileTime;
    taskSpec.quiet = task.quiet;
    taskSpec.keepVersions = task.keepVersions;
    taskSpec.versionDays = task.versionDays;
    engine::SourceSpec source;
    source.sourcePath = PathToBytes(sourcePath);
    source.tasks.push_back(taskSpec);
    // Only the sources are replaced: `dryRun`, `startedAt` and the mount roots a test put into
    // `job` stay in force over several runs.
    job.sources = {source};
    observer.progress.clear();
    observer.results.clear();
    observer.events.clear();
    // Errors pile up over runs while results are cleared, so this index marks where the errors of
    // this run begin.
    const size_t firstError = observer.errors.size();
    if (listAgain)
        listing.Clear();
    const size_t before = listing.Size();
    engine::JobRun run(job, observer, cancel);
    run.RunSource(job.sources.front(), listing);
    view = ShownOf(job, observer);
    // Fallback for a run that never reaches its copy phase; otherwise the first Copying report
    // supplies the count.
    listedCount = listAgain ? 0 : before;
    for (const engine::Progress& p : observer.progress) {
        if (p.phase == engine::Phase::Copying) {
            listedCount = p.count;
            break;
        }
    }
    ExpectCountedErrorsNamed(observer, firstError);
    const engine::TaskResult* result = LastResult();
    return result && result->cancelled;
}

// Two failed files plus one FolderNotCreated, for example, give `named` 2, which must equal the
// sum of the results' error counters.
void ExpectCountedErrorsNamed(const RecordingObserver& observer, size_t firstError)
{
    int named = 0;
    for (size_t i = firstError; i < observer.errors.size(); ++i) {
        const engine::EngineError& error = observer.errors[i];
        EXPECT_FALSE(error.path.empty()) << "an error of kind " << int(error.kind) << " names no path";
        // Named without counting: the listing's unreadable folders (the task ends "Error or
        // empty") and a backup folder that could not be made (its files count, each named).
        if (error.kind != engine::ErrorKind::UnreadableFolder && error.kind != engine::ErrorKind::FolderNotCreated)
            ++named;
    }
    int counted = 0;
    for (const engine::TaskResult& result : observer.results)
        counted += result.counters.errors;
    EXPECT_EQ(counted, named) << "every counted error reaches the observer, named";
}

const engine::TaskResult* EngineTest::LastResult() const
{
    return observer.results.empty() ? nullptr : &observer.results.back();
}

engine::RunCounters EngineTest::StoredCounts() const
{
    const engine::TaskResult* result = LastResult();
    if (!result || result->skipped || result->listedNothing) {
        engine::RunCounters none;
        // -1 keeps a task that did nothing apart from one that ran and found nothing to do, whose
        // counts are 0.
        none.copied = none.deleted = none.errors = -1;
        return none;
    }
    return result->counters;
}

std::int64_t MTime(const wxString& path)
{
    struct stat st;
    if (lstat(path.utf8_str(), &st) != 0)
        return -1;
    return st.st_mtim.tv_sec;
}

void SetMTime(const wxString& path, std::int64_t seconds)
{
    const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.utf8_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}

std::int64_t Now()
{
    return std::int64_t(std::time(nullptr));
}

std::vector<std::string> TreeOf(const wxString& root)
{
    std::vector<std::string> paths;
    const fs::path base(root.utf8_string());
    std::error_code ec;
    // With an error code a missing root yields the end iterator, so the result is an empty list
    // instead of an exception.
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string relative = it->path().lexically_relative(base).string();
        if (it->is_directory(ec) && !it->is_symlink(ec))
            relative += "/";
        paths.push_back(relative);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

mode_t ModeOf(const wxString& path)
{
    struct stat st;
    if (lstat(path.utf8_str(), &st) != 0)
        return 0;
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    return st.st_mode & 07777;
}

void MakeLink(const wxString& target, const wxString& link)
{
    fs::create_directories(fs::path(link.utf8_string()).parent_path());
    ASSERT_EQ(0, symlink(target.utf8_str(), link.utf8_str())) << link;
}

int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& work)
{
    // Output still buffered here would be copied into the child and written twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!prepare())
            _exit(255);
        const int result = work();
        fflush(nullptr);
        // Leaves without running exit handlers or destructors, which belong to the parent. Only
        // the low 8 bits survive and 255 means failed preparation, so `work` has 0 to 254 for its
        // results. Test failures recorded in the child do not reach the parent either.
        _exit(result & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

int RunAsNobody(const std::function<int()>& work)
{
    const struct passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return -1;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The order matters: once the user id is given up, the process may no longer change its
    // groups.
    return RunInChild([&] { return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0; }, work);
}

void GiveToNobody(const wxString& root)
{
    const struct passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nullptr, nobody);
    const fs::path base(root.utf8_string());
    // The walk below does not visit the root itself, so it is handed over separately.
    ASSERT_EQ(0, lchown(base.c_str(), nobody->pw_uid, nobody->pw_gid));
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        ASSERT_EQ(0, lchown(it->path().c_str(), nobody->pw_uid, nobody->pw_gid)) << it->path();
}
