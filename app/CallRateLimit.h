// How many calls a D-Bus object takes in a second. Every call that reaches the tray's objects
// waits on the GUI thread's main context, and GLib handles all waiting calls in one turn of it:
// a peer that sends calls faster than they are answered would hold everything else up (a close
// included) for as long as it likes. A host reads a few properties when told of a change; the
// calls beyond the limit are dropped unanswered.
#pragma once

#include <chrono>

class CallRateLimit {
public:
    using Clock = std::chrono::steady_clock;

    explicit CallRateLimit(unsigned perSecond) : m_perSecond(perSecond) {}

    // Whether a call arriving at `now` is taken.
    bool Admit(Clock::time_point now);

private:
    unsigned m_perSecond;
    Clock::time_point m_windowStart{};
    unsigned m_taken = 0;  // in the second since m_windowStart
};
