// The schedule of the window's session: a one-minute timer and the persistent minute counter.
// Each idle tick is counted and asks for a timer run; a tick during a run is not counted.
#pragma once

#include "runs/MinuteCounter.h"

#include <wx/timer.h>

#include <functional>

class MinuteSchedule {
public:
    static constexpr int TickIntervalMs = 60000;

    // `busy` tells whether a run is under way; `runDue` starts the run of the due tasks.
    MinuteSchedule(std::function<bool()> busy, std::function<void()> runDue);
    ~MinuteSchedule();
    MinuteSchedule(const MinuteSchedule&) = delete;
    MinuteSchedule& operator=(const MinuteSchedule&) = delete;

    long Minutes() const { return m_minutes.Value(); }
    void SetMinutes(long minutes) { m_minutes.Set(minutes); }

    // The ticks stop for a run and start again, a full minute on, at its end.
    void Start();
    void Stop();
    bool IsTicking() const { return m_timer.IsRunning(); }
    int IntervalMs() const { return m_timer.GetInterval(); }
    // One minute has passed.
    void Tick();

private:
    class Timer : public wxTimer {
    public:
        explicit Timer(MinuteSchedule& schedule) : m_schedule(schedule) {}
        void Notify() override { m_schedule.Tick(); }

    private:
        MinuteSchedule& m_schedule;
    };

    std::function<bool()> m_busy;
    std::function<void()> m_runDue;
    MinuteCounter m_minutes;
    Timer m_timer;
};
