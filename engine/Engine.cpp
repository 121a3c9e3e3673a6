/*
 * Takes a job's sources in order through one JobRun, whose report is moved out at the end; a
 * cancelled source ends the loop.
 */
#include "engine/Engine.h"

#include "engine/SourceListing.h"
#include "engine/SourceRun.h"

#include <algorithm>
#include <thread>

namespace engine {

unsigned FileWorkersFor(unsigned asked)
{
    if (asked > 0)
        return asked;
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count may be 0 when unknown, which becomes 1; 32 cores give 8.
    return std::clamp(cores, 1u, MaxDefaultFileWorkers);
}

RunReport Run(const RunJob& job, RunObserver& observer, const CancelToken& cancel)
{
    JobRun run(job, observer, cancel);
    for (const SourceSpec& source : job.sources) {
        SourceListing listing;
        if (cancel.Requested() || run.RunSource(source, listing) == Outcome::Cancelled) {
            run.Report().cancelled = true;
            break;
        }
    }
    return std::move(run.Report());
}

}  // namespace engine
