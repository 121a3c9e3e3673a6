/*
 * Starts the due tasks ahead of the window and holds their events until the window can take them.
 * StartWindowOnce takes the lock, opens the settings and starts the run, whose calls go through
 * EarlyPosts: queued at first, passed straight on after Open. One mutex covers the flag, the queue
 * and the hand-over between them.
 */
#include "cli/WindowOnceStart.h"

#include "cli/InstanceCheck.h"
#include "platform/Priority.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <wx/filefn.h>

WindowOnceStart::WindowOnceStart() = default;
WindowOnceStart::~WindowOnceStart() = default;
WindowOnceStart::WindowOnceStart(WindowOnceStart&&) noexcept = default;
WindowOnceStart& WindowOnceStart::operator=(WindowOnceStart&&) noexcept = default;

void EarlyPosts::Post(std::function<void()> call)
{
    // m_post is called with this lock held, so it must not call Post or Open on the same object
    // from within: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        m_post(std::move(call));
    else
        m_waiting.push_back(std::move(call));
}

void EarlyPosts::Open()
{
    // Under the lock, so that no later call overtakes the waiting ones.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    for (std::function<void()>& call : m_waiting)
        m_post(std::move(call));
    m_waiting.clear();
}

WindowOnceStart StartWindowOnce(RunWorker::Post post)
{
    SetIdlePriority();
    WindowOnceStart start;
    start.lock = TakeInstanceLock(instance_roles::Window);
    if (start.lock->GetState() == InstanceLock::State::HeldByAnother) {
        start.anotherRunning = true;
        return start;
    }
    start.hadSettingsFile = wxFileExists(keys::FileName);
    start.settings = OpenSettingsFile();
    wxConfigBase::Set(start.settings);
    ReportSettingsProblems(*start.settings);
    if (!start.hadSettingsFile)
        return start;
    start.posts = std::make_unique<EarlyPosts>(std::move(post));
    // The lambda keeps the address of the heap object, which stays the same when start is moved; a
    // reference to start.posts would not survive that.
    EarlyPosts* posts = start.posts.get();
    start.run = StartOnceRun([posts](std::function<void()> call) { posts->Post(std::move(call)); },
                             [&start](RunWorker& worker) {
        start.signals = std::make_unique<CancelOnSignals>(worker.Cancellation());
    });
    return start;
}
