/*
 * Dispatches events before reading the toggle, so a release handled in that dispatch already stops
 * item `i`.
 */
#include "engine/ProgressStep.h"

#include "engine/RunView.h"

bool ProgressStep(RunView& view, size_t i, size_t n, ProgressState& state)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - state.lastDispatch >= DispatchInterval) {
        view.DispatchEvents();
        state.lastDispatch = std::chrono::steady_clock::now();
    }
    if (!view.IsRunPressed())
        return false;
    // Counts the current item as done: i = 1 of n = 3 gives 200 / 3 = 66.
    const long percent = n == 0 ? 100 : long(((i + 1) * 100u) / n);
    if (percent != state.lastPercent) {
        state.lastPercent = percent;
        view.SetGaugeValue(int(i));
        view.ShowProgress(state.title + " " + wxString::Format("%ld", percent) + "%");
    }
    return true;
}
