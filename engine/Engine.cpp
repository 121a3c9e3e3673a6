#include "engine/Engine.h"

#include "engine/SourceListing.h"
#include "engine/SourceRun.h"

namespace engine {

RunReport Run(const RunJob& job, RunObserver& observer, const CancelToken& cancel)
{
    RunReport report;
    for (const SourceSpec& source : job.sources) {
        if (cancel.Requested()) {
            report.cancelled = true;
            break;
        }
        SourceListing listing;
        if (RunSourceTasks(source, observer, cancel, listing, report)) {
            report.cancelled = true;
            break;
        }
    }
    return report;
}

}  // namespace engine
