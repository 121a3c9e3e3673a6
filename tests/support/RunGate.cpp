/*
 * Blocks the thread that reports progress inside OnProgress until the test lets it go. One mutex
 * guards the reports, the predicate and both flags: m_held tells the test that the run stands
 * still, m_release tells the run to go on.
 */
#include "RunGate.h"

#include "TestSupport.h"

#include <chrono>

void RunGate::OnProgress(const engine::Progress& progress)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_reports.push_back(progress);
    // The predicate runs with the mutex locked, so it must not call back into the gate.
    if (!m_when || !m_when(progress))
        return;
    // Cleared before the wait, so one HoldAt stops one report and MoveHold can set the next
    // predicate meanwhile.
    m_when = nullptr;
    m_held = true;
    // An earlier Release may have left this true, which would end the wait at once.
    m_release = false;
    // Bounded, so a test that fails before letting go cannot hang the suite.
    m_released.wait_for(lock, std::chrono::seconds(60), [this] { return m_release; });
    m_held = false;
}

void RunGate::HoldAt(When when)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_when = std::move(when);
}

bool RunGate::WaitUntilHeld()
{
    return WaitUntil([this] {
        // Locked for each look only, so the reporting thread can get in between two polls.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    });
}

void RunGate::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_when = nullptr;
        m_release = true;
    }
    m_released.notify_all();
}

void RunGate::MoveHold(When next)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_when = std::move(next);
        m_held = false;  // WaitUntilHeld waits for the next hold, not this one
        m_release = true;
    }
    m_released.notify_all();
}

void RunGate::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.clear();
}

std::vector<engine::Progress> RunGate::Reports() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

int RunGate::Listings(int source) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const engine::Progress& p : m_reports)
        count += p.phase == engine::Phase::Listing && p.source == source;
    return count;
}
