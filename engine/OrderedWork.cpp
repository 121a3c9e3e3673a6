#include "engine/OrderedWork.h"

#include <algorithm>

namespace engine {

namespace {

// Consecutive items one worker takes at a time: enough to keep a folder's files together,
// few enough that large files early in a folder are still shared out.
constexpr std::size_t RunLength = 32;

}  // namespace

OrderedWork::OrderedWork(std::size_t count, unsigned workers, std::size_t window, Job job)
    : m_count(count), m_window(std::max<std::size_t>(window, 1)), m_job(std::move(job)), m_done(m_window, 0)
{
    // Threads inherit the calling thread's priority (nice and I/O class).
    if (workers > 1) {
        for (unsigned w = 0; w < workers; ++w)
            m_threads.emplace_back(&OrderedWork::Work, this, w);
    }
}

OrderedWork::~OrderedWork()
{
    Stop();
}

void OrderedWork::Work(unsigned worker)
{
    for (;;) {
        std::size_t begin = 0, end = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_workersWaiting;
            m_roomForMore.wait(lock, [this] { return m_stopped || m_next >= m_count || m_next < m_taken + m_window; });
            --m_workersWaiting;
            if (m_stopped || m_next >= m_count)
                return;
            begin = m_next;
            end = std::min({m_count, begin + RunLength, m_taken + m_window});
            m_next = end;
        }
        for (std::size_t item = begin; item < end; ++item)
            m_job(worker, item);
        // The whole run at once: one lock and at most one wake-up per run, not per item.
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (std::size_t item = begin; item < end; ++item)
                m_done[item % m_window] = 1;
            wake = m_takerWaiting;
        }
        if (wake)
            m_finishedOne.notify_one();
    }
}

void OrderedWork::WaitFor(std::size_t item)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The items before `item` are taken: their slots are free again.
    bool freed = false;
    for (; m_taken < item; ++m_taken) {
        m_done[m_taken % m_window] = 0;
        freed = true;
    }
    if (m_threads.empty()) {
        if (item >= m_next && !m_stopped && item < m_count) {
            m_next = item + 1;
            lock.unlock();
            m_job(0, item);
            lock.lock();
            m_done[item % m_window] = 1;
        }
        return;
    }
    if (freed && m_workersWaiting > 0)
        m_roomForMore.notify_all();
    m_takerWaiting = true;
    m_finishedOne.wait(lock, [&] { return m_done[item % m_window] || (item >= m_next && m_stopped); });
    m_takerWaiting = false;
}

void OrderedWork::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_roomForMore.notify_all();
    for (std::thread& t : m_threads) {
        if (t.joinable())
            t.join();
    }
}

std::size_t OrderedWork::Handed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_next;
}

}  // namespace engine
