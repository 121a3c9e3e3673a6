// The per-item step of every loop of a task: lets the window handle events, notices a
// release of the Backup Now toggle and moves the status line and gauge when the whole
// percentage changes.
#pragma once

#include <wx/string.h>

#include <chrono>
#include <cstddef>

class RunView;

// What one loop remembers between its steps; a fresh one for each loop.
struct ProgressState {
    explicit ProgressState(const wxString& loopTitle) : title(loopTitle) {}

    wxString title;
    long lastPercent = -1;  // none shown yet
    std::chrono::steady_clock::time_point lastDispatch{};
};

// Events are dispatched at most every this long: a dispatch costs more than a cached stat,
// yet a release of the toggle is still seen within milliseconds.
inline constexpr std::chrono::milliseconds DispatchInterval{5};

// Step for item `i` of `n` (i < n). Returns false when the run has been cancelled: item `i`
// is then not to be processed.
bool ProgressStep(RunView& view, size_t i, size_t n, ProgressState& state);
