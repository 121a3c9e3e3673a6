// The window's side of the close sequence (ui/CloseSequence.h): it tells the sequence of each
// close and run end and carries out its answers on the window. The orderly end: the exit run
// once, then the minute counter and the settings are saved and the window destroyed.
#pragma once

#include "ui/CloseSequence.h"

#include <functional>

class MainFrame;
class SettingsStore;
class wxCloseEvent;

class WindowClosing {
public:
    // Binds the window's close event.
    WindowClosing(MainFrame& frame, SettingsStore& store);

    // Once mode: the program ends after its one run, so a close only cancels that run.
    void SetUnattended(bool unattended) { m_unattended = unattended; }
    bool Unattended() const { return m_unattended; }
    // Called just before the window is destroyed.
    void SetBeforeDestroy(std::function<void()> call) { m_beforeDestroy = std::move(call); }
    // A close waits for the end of a run; RunEnded goes on with it once that end is handled.
    bool AwaitsRunEnd() const { return m_close.AwaitsRunEnd(); }
    void RunEnded();

private:
    void OnClose(wxCloseEvent& event);
    void CarryOut(CloseAction action);
    void Finish();
    void ReportUnsavedSettings();

    MainFrame& m_frame;
    SettingsStore& m_store;
    CloseSequence m_close;
    bool m_unattended = false;  // nobody watches the window
    std::function<void()> m_beforeDestroy;
};
