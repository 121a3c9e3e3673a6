// How long a cancel takes to end a run, in each phase: while the source tree is listed, while
// one large file is copied, and while the backup folder is cleared.
//   cancel_bench TREE BIG_FILE WORK
// TREE: a large source tree; BIG_FILE: a large file (its folder is the source of the copy
// case); WORK: an empty folder for the backups. Prints one line with the three latencies.
#include "engine/Engine.h"
#include "engine/PathText.h"

#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Requests the cancel from another thread `delay` after the first report for which `when`
// holds, and keeps the moment it did.
class CancellingObserver : public engine::RunObserver {
public:
    CancellingObserver(engine::CancelToken& cancel, std::function<bool(const engine::Progress&)> when,
                       std::chrono::milliseconds delay)
        : m_cancel(cancel), m_when(std::move(when)), m_delay(delay)
    {
    }
    ~CancellingObserver() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    void OnProgress(const engine::Progress& p) override
    {
        if (m_started || !m_when(p))
            return;
        m_started = true;
        m_thread = std::thread([this] {
            std::this_thread::sleep_for(m_delay);
            requestedAt = Clock::now();
            requested = true;
            m_cancel.Request();
        });
    }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> requested{false};
    Clock::time_point requestedAt;

private:
    engine::CancelToken& m_cancel;
    std::function<bool(const engine::Progress&)> m_when;
    std::chrono::milliseconds m_delay;
    bool m_started = false;
    std::thread m_thread;
};

engine::RunJob OneTask(const std::string& source, const std::string& backup, bool clear)
{
    engine::TaskSpec task;
    task.backupPath = backup;
    task.masks.clear();  // nothing excluded
    task.clear = clear;
    task.clearDays = 100000;  // every backup file is checked, none is old enough to go
    engine::SourceSpec sourceSpec;
    sourceSpec.sourcePath = source;
    sourceSpec.tasks.push_back(task);
    engine::RunJob job;
    job.sources.push_back(sourceSpec);
    return job;
}

// Milliseconds from the cancel to the end of the run; -1 when the run ended before the cancel.
double CancelLatency(const engine::RunJob& job, std::function<bool(const engine::Progress&)> when,
                     std::chrono::milliseconds delay)
{
    engine::CancelToken cancel;
    CancellingObserver observer(cancel, std::move(when), delay);
    const engine::RunReport report = engine::Run(job, observer, cancel);
    const Clock::time_point ended = Clock::now();
    observer.Join();
    if (!observer.requested || !report.cancelled)
        return -1;
    return std::chrono::duration<double, std::milli>(ended - observer.requestedAt).count();
}

bool Is(const engine::Progress& p, engine::Phase phase)
{
    return p.phase == phase;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: cancel_bench TREE BIG_FILE WORK\n");
        return 2;
    }
    wxInitializer init;
    const std::string tree = argv[1];
    const std::string bigFolder = fs::path(argv[2]).parent_path().string();
    const std::string work = argv[3];

    // Listing: cancelled a moment after the listing of the tree began.
    const double listing = CancelLatency(OneTask(tree, work + "/listing", false),
                                         [](const engine::Progress& p) { return Is(p, engine::Phase::Listing); },
                                         std::chrono::milliseconds(20));

    // Copying: cancelled inside the copy of the large file.
    const double copying = CancelLatency(OneTask(bigFolder, work + "/copying", false),
                                         [](const engine::Progress& p) { return Is(p, engine::Phase::Copying); },
                                         std::chrono::milliseconds(150));

    // Clearing: a full backup of the tree is checked against a source that holds one file.
    engine::CancelToken never;
    engine::RunObserver quiet;
    engine::Run(OneTask(tree, work + "/clearing", false), quiet, never);
    const std::string single = work + "/single";
    fs::create_directories(single);
    std::FILE* f = std::fopen((single + "/one.txt").c_str(), "w");
    if (f) {
        std::fputs("one", f);
        std::fclose(f);
    }
    const double clearing = CancelLatency(OneTask(single, work + "/clearing", true),
                                          [](const engine::Progress& p) { return Is(p, engine::Phase::ClearingFiles); },
                                          std::chrono::milliseconds(5));

    std::printf("cancel_latency_ms listing=%.1f copying=%.1f clearing=%.1f\n", listing, copying, clearing);
    return listing < 0 || copying < 0 || clearing < 0 ? 1 : 0;
}
