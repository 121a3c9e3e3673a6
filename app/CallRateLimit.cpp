/*
 * Counts calls in windows of one second, each opened by a call; refused calls don't lengthen it.
 */
#include "app/CallRateLimit.h"

bool CallRateLimit::Admit(Clock::time_point now)
{
    if (m_taken == 0 || now - m_windowStart >= std::chrono::seconds(1) || now < m_windowStart) {
        m_windowStart = now;
        m_taken = 0;
    }
    if (m_taken >= m_perSecond)
        return false;
    ++m_taken;
    return true;
}
