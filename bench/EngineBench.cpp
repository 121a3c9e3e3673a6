// Runs one backup task through the engine alone (list the source, mirror) and prints its
// counts and times:
//   engine_bench SOURCE BACKUP [--clear DAYS] [--ignore-file-time] [--workers N]
//                [--versions DAYS] [--dry-run]
// The default exclusion list is in force; N file workers (default: the engine's default).
#include "engine/Engine.h"
#include "engine/PathText.h"
#include "settings/SettingsKeys.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Measured on the steady clock, so a change of the system time during a run does not distort the
// result.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The returned 2 becomes the exit status, distinct from the 1 of a run that listed nothing.
int Usage()
{
    std::fprintf(stderr, "usage: engine_bench SOURCE BACKUP [--clear DAYS] [--ignore-file-time] [--workers N] "
                         "[--versions DAYS] [--dry-run]\n");
    return 2;
}

// Counts what a window would have had to show; errors go to stderr.
class CountingObserver : public engine::RunObserver {
public:
    // A negative time means the moment has not been seen yet, so only the first matching report
    // sets it. Listing counts as over at the first report of another phase, whichever phase that
    // is.
    void OnProgress(const engine::Progress& p) override
    {
        ++reports;
        if (p.phase != engine::Phase::Listing && listSeconds < 0)
            listSeconds = SecondsSince(start);
        if (p.phase == engine::Phase::PreparingClear && clearStart < 0)
            clearStart = SecondsSince(start);
    }
    void OnError(const engine::EngineError& e) override
    {
        std::fprintf(stderr, "error %d: %s %s (%s)\n", int(e.kind), e.path.c_str(), e.other.c_str(),
                     std::strerror(e.error));
    }
    // The job holds a single task, so one result is enough to keep.
    void OnTaskFinished(const engine::TaskResult& r) override { result = r; }

    // Taken when the observer is constructed, which is why main makes it just before the run:
    // argument parsing and toolkit setup stay out of the times.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double listSeconds = -1;
    double clearStart = -1;  // when the clearing began
    long reports = 0;
    engine::TaskResult result;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    engine::TaskSpec task;
    task.masks = defaults::ExcludeText;
    // 0 stays in place without --workers and leaves the number to the engine.
    unsigned workers = 0;
    bool dryRun = false;
    for (int i = 3; i < argc; ++i) {
        // An option that needs a value but comes last fails the `i + 1` test and falls through to
        // the usage text. `++i` consumes the value, so the loop does not read it as an option.
        // Text that is not a number reads as 0.
        if (std::strcmp(argv[i], "--clear") == 0 && i + 1 < argc) {
            task.clear = true;
            task.clearDays = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
            workers = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--versions") == 0 && i + 1 < argc) {
            task.keepVersions = true;
            task.versionDays = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--dry-run") == 0) {
            dryRun = true;
        } else if (std::strcmp(argv[i], "--ignore-file-time") == 0) {
            task.ignoreFileTime = true;
        } else {
            return Usage();
        }
    }
    // Lives until main returns, so the library stays initialised for the whole run.
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    task.backupPath = argv[2];
    engine::SourceSpec source;
    source.sourcePath = argv[1];
    // push_back copies the task, and the source is copied into the job in turn, so each must be
    // filled in before it is added.
    source.tasks.push_back(task);
    engine::RunJob job;
    job.sources.push_back(source);
    job.fileWorkers = workers;
    job.dryRun = dryRun;

    CountingObserver observer;
    engine::CancelToken cancel;
    engine::Run(job, observer, cancel);
    const double total = SecondsSince(observer.start);
    // If no report left the listing phase, the whole run counts as listing and mirror_s prints as
    // 0.
    const double listSeconds = observer.listSeconds < 0 ? total : observer.listSeconds;
    const engine::RunCounters& c = observer.result.counters;
    // Clearing is timed up to the end of the run and is part of mirror_s as well. With listing
    // over at 2 s, clearing begun at 7 s and the end at 10 s, the line shows list_s=2, mirror_s=8
    // and clear_s=3.
    const double clearSeconds = observer.clearStart < 0 ? 0 : total - observer.clearStart;
    std::printf("list_s=%.3f mirror_s=%.3f clear_s=%.3f progress_reports=%ld summary=%d copied, %d deleted, %d errors.\n",
                listSeconds, total - listSeconds, clearSeconds, observer.reports, c.copied, c.deleted, c.errors);
    // Errors during the run show in the printed counts and on stderr; they do not change the exit
    // status.
    return observer.result.listedNothing ? 1 : 0;
}
