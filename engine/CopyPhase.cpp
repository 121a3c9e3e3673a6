#include "engine/CopyPhase.h"

#include "engine/CopyWorker.h"
#include "engine/NameFolding.h"
#include "engine/OrderedWork.h"
#include "engine/RunCounters.h"
#include "engine/SourceListing.h"
#include "engine/TaskRun.h"
#include "engine/TaskScope.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

// How far the workers may run ahead of the listing order: results waiting to be taken.
constexpr size_t ResultWindow = 1024;

CopyOptions OptionsOf(const TaskRun& run)
{
    CopyOptions options;
    options.exclude = run.task.exclude;
    options.ignoreFileTime = run.task.ignoreFileTime;
    options.workers = run.fileWorkers;
    options.target = run.target;
    return options;
}

}  // namespace

Outcome RunCopyPhase(TaskRun& run)
{
    TaskScope& scope = run.scope;
    SourceListing& listing = run.listing;
    RunCounters& counters = run.result.counters;
    const CopyOptions options = OptionsOf(run);
    // Where the drive does not tell upper from lower case, of the files (or a file and a folder)
    // whose names differ only in case the first is copied and the others are errors.
    const std::vector<SameName> twins =
        options.target.foldsCase ? SameNameTwins(listing.Files()) : std::vector<SameName>();
    CopyTask task{scope,   listing.Root(), run.task.backupPath, listing.RootId(), options, run.masks, twins,
                  run.dryRun, run.versionRun, {}};
    const unsigned workerCount = options.workers > 0 ? options.workers : 1;
    std::vector<std::unique_ptr<CopyWorker>> workers;
    for (unsigned w = 0; w < workerCount; ++w)
        workers.push_back(std::make_unique<CopyWorker>(task));

    PathList& files = listing.Files();
    const size_t total = files.Size();
    std::vector<FileResult> results(std::min(total, ResultWindow));
    LoopProgress progress(scope, Phase::Copying, run.listedCount);
    // Entries at or after the one being taken are only read while the workers run.
    OrderedWork work(total, workerCount, results.size(),
                     [&](unsigned worker, size_t item) { workers[worker]->Process(item, files.At(item), results[item % results.size()]); });

    // Which entries stay listed; the list is only rewritten once the workers are done with it.
    std::vector<bool> keep(total, true);
    size_t read = 0, kept = 0;  // entries taken; entries kept
    Outcome outcome = Outcome::Done;
    for (; read < total; ++read) {
        // Reports go out as if the files were worked on one after another; after a cancel,
        // the files the workers had begun are still taken, silently.
        if (outcome == Outcome::Done && progress.Step(kept, total - (read - kept)) == Outcome::Cancelled) {
            outcome = Outcome::Cancelled;
            work.Stop();
        }
        if (outcome == Outcome::Cancelled && read >= work.Handed())
            break;
        work.WaitFor(read);
        const FileResult& result = results[read % results.size()];
        switch (result.fate) {
        case FileFate::Gone: keep[read] = false; continue;
        case FileFate::Uncopied:
            keep[read] = false;
            listing.AddUncopied(files.At(read));
            continue;
        case FileFate::Unreadable: ++counters.errors; break;
        case FileFate::Copied:
            ++counters.copied;
            run.result.permissionsNotKept = run.result.permissionsNotKept || result.permissionsRefused;
            break;
        case FileFate::Failed: ++counters.errors; break;
        case FileFate::NotReached:
        case FileFate::Cancelled:
            // Stopped before or inside the file: its old copy stays, and the entry stays listed.
            if (outcome == Outcome::Done) {
                outcome = Outcome::Cancelled;
                work.Stop();
            }
            break;
        case FileFate::Left: break;
        }
        ++kept;
        run.answers.Add(result.exclusion);
        for (const EngineError& error : result.errors)
            scope.Forward(error);
        for (const FileEvent& event : result.events)
            scope.Forward(event);
    }
    work.Stop();
    // Entries not reached stay listed.
    files.Retain(keep);
    progress.End();
    return outcome;
}

}  // namespace engine
