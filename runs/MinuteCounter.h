// The schedule's persistent minute counter: the idle minute ticks summed over every session
// (stored as /global/elapsed). A task with period N is due at every tick that makes it a
// multiple of N. At its largest value the next tick wraps it to 0, a fresh cycle in which
// every period is due, never an overflow.
#pragma once

#include <climits>

class MinuteCounter {
public:
    long Value() const { return m_value; }
    void Set(long value) { m_value = value; }
    void Tick() { m_value = m_value == LONG_MAX ? 0 : m_value + 1; }

private:
    long m_value = 0;
};
