// Once mode with a window starts its run before the window's libraries are even loaded:
// the single-instance check, Brisvane.ini and the run of the due tasks come first, and the
// window takes them over once it exists. Until then a close signal cancels the run.
#pragma once

#include "cli/CancelOnSignals.h"
#include "runs/OnceRunStart.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SettingsStore;
class InstanceLock;

// The run reports from its own thread before the window's application exists: its calls
// wait here, in order, until Open hands them to `post` and lets the later ones through.
class EarlyPosts {
public:
    explicit EarlyPosts(RunWorker::Post post) : m_post(std::move(post)) {}
    void Post(std::function<void()> call);
    void Open();

private:
    std::mutex m_mutex;
    bool m_open = false;
    std::vector<std::function<void()>> m_waiting;
    RunWorker::Post m_post;
};

struct WindowOnceStart {
    WindowOnceStart();
    ~WindowOnceStart();
    WindowOnceStart(WindowOnceStart&&) noexcept;
    WindowOnceStart& operator=(WindowOnceStart&&) noexcept;

    std::unique_ptr<InstanceLock> lock;
    bool anotherRunning = false;   // nothing else was done then
    bool hadSettingsFile = false;
    SettingsStore* settings = nullptr;  // the framework's settings store (wxConfigBase) from now on
    std::unique_ptr<EarlyPosts> posts;  // outlives the run's worker
    StartedRun run;
    // Cancels the run on SIGTERM, SIGHUP and SIGINT until the window installs its own handling.
    std::unique_ptr<CancelOnSignals> signals;
};

// Checks for another instance, reads Brisvane.ini (reporting what it mended on stderr) and
// starts the due tasks with their events held. `post` takes the run's events to the window
// once `posts` is opened.
WindowOnceStart StartWindowOnce(RunWorker::Post post);
