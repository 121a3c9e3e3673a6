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
    return std::clamp(cores, 1u, MaxDefaultFileWorkers);
}

RunReport Run(const RunJob& job, RunObserver& observer, const CancelToken& cancel)
{
    RunReport report;
    for (const SourceSpec& source : job.sources) {
        if (cancel.Requested()) {
            report.cancelled = true;
            break;
        }
        SourceListing listing;
        if (RunSourceTasks(source, observer, cancel, listing, report, job.machine, job.fileWorkers, job.answerLimit) == Outcome::Cancelled) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

}  // namespace engine
