/*
 * Works through a job's sources in order on the calling thread, passing one report and one mode to
 * all of them, and stops at the first cancel.
 */
#include "engine/Engine.h"

#include "engine/SourceListing.h"
#include "engine/SourceRun.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace engine {

unsigned FileWorkersFor(unsigned asked)
{
    if (asked > 0)
        return asked;
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count is 0 when unknown, which becomes 1; 16 cores give 8.
    return std::clamp(cores, 1u, MaxDefaultFileWorkers);
}

RunReport Run(const RunJob& job, RunObserver& observer, const CancelToken& cancel)
{
    RunReport report;
    RunMode mode;
    mode.dryRun = job.dryRun;
    mode.startedAt = job.startedAt;
    // One folder of kept versions for the whole run.
    mode.versionTime = job.startedAt != 0 ? job.startedAt : std::int64_t(std::time(nullptr));
    for (const SourceSpec& source : job.sources) {
        if (cancel.Requested()) {
            report.cancelled = true;
            break;
        }
        // A fresh listing for each source keeps entries of the previous one out.
        SourceListing listing;
        if (RunSourceTasks(source, observer, cancel, listing, report, job.machine, job.fileWorkers, job.answerLimit, mode) ==
            Outcome::Cancelled) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

}  // namespace engine
