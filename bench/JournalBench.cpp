// What the run journal costs a run per entry: `threads` engine threads report `events` file
// events each through the session's journal into a real file, as a run's file workers do.
//   journal_bench JOURNAL_FILE [EVENTS_PER_THREAD [THREADS]]
// Prints the wall and CPU time per event, and for the events of a 1%-changed run of 200,000
// files (2,000 replaced and 2,000 cleared).
#include "runs/SessionJournal.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: journal_bench JOURNAL_FILE [EVENTS_PER_THREAD [THREADS]]\n");
        return 2;
    }
    wxInitializer framework;
    const int perThread = argc > 2 ? std::atoi(argv[2]) : 50000;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 8;
    engine::RunJob job;
    job.sources.push_back({0, "/home/ann/documents", {engine::TaskSpec{}}});
    job.sources[0].tasks[0].backupPath = "/media/usb/documents";

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    {
        SessionJournal journal(argv[1], job, TriggerOnce);
        journal.RunStarted();
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&journal, perThread, t] {
                engine::FileEvent event;
                event.action = engine::FileAction::Replaced;
                event.reason = engine::FileReason::TimeDiffers;
                for (int n = 0; n < perThread; ++n) {
                    event.path = "/media/usb/documents/folder " + std::to_string(n % 97) + "/file " + std::to_string(t) +
                                 "-" + std::to_string(n) + ".odt";
                    journal.FileEvent(event);
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        engine::TaskResult result;
        journal.TaskEnded(result);
        journal.RunEnded(engine::RunReport());
        if (journal.TakeProblem()) {
            std::fprintf(stderr, "the journal could not be written\n");
            return 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    const double events = double(perThread) * threads;
    std::printf("journal: %.0f events from %d threads: %.2f us wall, %.2f us CPU per event; "
                "4,000 events (1%% of 200,000 files changed and deleted): %.1f ms wall, %.1f ms CPU\n",
                events, threads, wall / events * 1e6, cpu / events * 1e6, wall / events * 4000 * 1e3,
                cpu / events * 4000 * 1e3);
    return 0;
}
