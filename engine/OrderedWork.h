// Work on the items 0..count-1 of a loop, done by a small pool of threads, while the loop's
// own thread takes the finished items strictly in order. Workers take short runs of
// consecutive items (files of one folder stay together) and stay at most `window` items ahead
// of the taker, so per-item results fit in a ring of that size. With one worker there is no
// thread: an item is worked on when the taker asks for it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class OrderedWork {
public:
    // `job(worker, item)` runs on a worker thread (`worker` < workers) and writes the item's
    // result into slot item % window, which is then the worker's until the item is taken.
    using Job = std::function<void(unsigned worker, std::size_t item)>;

    OrderedWork(std::size_t count, unsigned workers, std::size_t window, Job job);
    // Stops handing out items and waits for the workers.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Blocks until `item` is finished; every item before it counts as taken (its slot may be
    // reused). Items are asked for in order; after Stop, only items below Handed().
    void WaitFor(std::size_t item);
    // Hands out no further item and waits until every item handed out is finished.
    void Stop();
    // The items handed out so far: after Stop, items [0, Handed()) are finished, none beyond.
    std::size_t Handed() const;

private:
    void Work(unsigned worker);

    const std::size_t m_count;
    const std::size_t m_window;
    const Job m_job;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_mutex;  // guards the members below
    std::condition_variable m_roomForMore;  // workers wait for the taker to make room
    std::condition_variable m_finishedOne;  // the taker waits for its item
    std::size_t m_next = 0;      // first item not handed out
    std::size_t m_taken = 0;     // items below this have been taken
    std::vector<char> m_done;    // per ring slot: the item in it is finished
    bool m_takerWaiting = false;
    unsigned m_workersWaiting = 0;
    bool m_stopped = false;
};

}  // namespace engine
