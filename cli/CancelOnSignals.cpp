#include "cli/CancelOnSignals.h"

#include <atomic>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// Set while a CancelOnSignals lives; the handler only stores into atomics, which is safe in
// a signal handler as long as they are lock-free.
std::atomic<engine::CancelToken*> g_cancel{nullptr};
std::atomic<int> g_received{0};
static_assert(std::atomic<engine::CancelToken*>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

void OnSignal(int signal)
{
    g_received.store(signal);
    if (engine::CancelToken* cancel = g_cancel.load())
        cancel->Request();
}

}  // namespace

CancelOnSignals::CancelOnSignals(engine::CancelToken& cancel)
{
    g_received.store(0);
    g_cancel.store(&cancel);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file calls go on; the engine sees the token at its next check
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

CancelOnSignals::~CancelOnSignals()
{
    g_cancel.store(nullptr);
    if (m_handedOver)
        return;
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
}

int CancelOnSignals::Received()
{
    return g_received.load();
}
