// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, a closed terminal) cancel the console's run: the
// engine stops at its next check, a copy between two chunks, and removes its temporary file.
#pragma once

#include "engine/Engine.h"

#include <csignal>

class CancelOnSignals {
public:
    explicit CancelOnSignals(engine::CancelToken& cancel);
    ~CancelOnSignals();
    CancelOnSignals(const CancelOnSignals&) = delete;
    CancelOnSignals& operator=(const CancelOnSignals&) = delete;

    // The signal that cancelled the run, or 0.
    static int Received();
    // Other handlers of the same signals have been installed since: the end leaves them be.
    void HandOver() { m_handedOver = true; }

private:
    struct sigaction m_previous[3];
    bool m_handedOver = false;
};
