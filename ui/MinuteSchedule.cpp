/*
 * Passes timer ticks on to the run callback, dropping those that come while busy.
 */
#include "ui/MinuteSchedule.h"

MinuteSchedule::MinuteSchedule(std::function<bool()> busy, std::function<void()> runDue)
    : m_busy(std::move(busy)), m_runDue(std::move(runDue)), m_timer(*this)
{
}

MinuteSchedule::~MinuteSchedule()
{
    Stop();
}

void MinuteSchedule::Start()
{
    m_timer.Start(TickIntervalMs, wxTIMER_CONTINUOUS);
}

void MinuteSchedule::Stop()
{
    if (m_timer.IsRunning())
        m_timer.Stop();
}

void MinuteSchedule::Tick()
{
    if (m_busy())
        return;
    // Counted first, so Minutes() already includes this tick during the callback.
    m_minutes.Tick();
    m_runDue();
}
