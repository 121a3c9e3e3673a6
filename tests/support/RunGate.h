// Sees every report of a window's runs on the worker thread (as its report tap): keeps them,
// and can hold the worker at a chosen report until the test lets it go, so that a test acts
// while a run is surely in progress and at a known point.
#pragma once

#include "engine/Engine.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class RunGate : public engine::RunObserver {
public:
    using When = std::function<bool(const engine::Progress&)>;

    void OnProgress(const engine::Progress& progress) override;

    // Holds the worker at the next report for which `when` is true (once).
    void HoldAt(When when);
    // Handles the window's events until the worker is held; false after a time bound.
    bool WaitUntilHeld();
    // Lets a held worker go on (and drops a hold not reached yet).
    void Release();
    // Lets a held worker go on to the next report for which `next` is true, and holds it there.
    void MoveHold(When next);

    // Forgets the reports seen so far.
    void Clear();
    std::vector<engine::Progress> Reports() const;
    // How often source `source` was listed.
    int Listings(int source) const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<engine::Progress> m_reports;
    When m_when;
    bool m_held = false;
    bool m_release = false;
};
