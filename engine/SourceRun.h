// A run of a job, source by source: the tasks of one source folder share one listing, made at
// the first task and used by the later ones.
#pragma once

#include "engine/Engine.h"
#include "engine/Outcome.h"

namespace engine {

class SourceListing;

// What one run asks of all its tasks beyond their own options.
struct RunMode {
    bool dryRun = false;          // report and count what would be done; write nothing
    std::int64_t startedAt = 0;   // the clock of every task's clearing; 0: each task reads it
    std::int64_t versionTime = 0; // names the run's folder of kept versions; 0: the task's clock
};

// One run of `job`: whom to tell, when to stop, and the report its tasks are added to. The
// job, the observer and the token must outlive it.
class JobRun {
public:
    JobRun(const RunJob& job, RunObserver& observer, const CancelToken& cancel);

    // Runs the tasks of `source` in order, reporting each to the observer and adding it to the
    // report. `listing` is used as it is when it holds entries (a later task of the same
    // source); otherwise the source is listed into it. Files are copied by the job's file
    // workers. A task that makes no progress for the job's answer limit is given up as not
    // answering (see StallWatch.h); the next task lists the source afresh.
    Outcome RunSource(const SourceSpec& source, SourceListing& listing);

    RunReport& Report() { return m_report; }

private:
    const RunJob& m_job;
    RunObserver& m_observer;
    const CancelToken& m_cancel;
    RunMode m_mode;
    RunReport m_report;
};

}  // namespace engine
