// The order in which the main window closes, as plain logic: a close during a run cancels it
// and waits for its end, the exit run is made at most once, then the session is saved and the
// window destroyed. The window tells the sequence what happened and carries out its answer.
#pragma once

enum class CloseState {
    Open,                  // no close asked for
    CancellingRun,         // a close cancelled the run in progress; its end closes the window
    CancellingForExitRun,  // ... a run the user had already cancelled: the exit run follows its end
    ExitRun,               // the exit run is under way (or being started); its end closes the window
    Closing,               // the session is saved and the window destroyed
};

enum class CloseAction {
    None,
    CancelRun,     // release the Backup Now toggle and cancel the run in progress
    StartExitRun,  // bring the window back and start the exit run
    Finish,        // save the session and destroy the window
};

struct CloseEvent {
    enum class Kind {
        CloseAsked,         // the window's close button, the tray's Exit or a signal
        RunEnded,           // the end of a run has been handled
        ExitRunNotStarted,  // the exit run had nothing to start with (no sources)
    };
    Kind kind = Kind::CloseAsked;
    bool running = false;     // a run is in progress
    bool runPressed = false;  // the Backup Now toggle is pressed: the run is not cancelled
    bool fromWindow = false;  // the close can be vetoed: it came from the window, not a signal
    bool unattended = false;  // once mode: the program ends after its one run by itself
};

struct CloseStep {
    CloseState next;
    CloseAction action;
};

// What `event` does in `state`.
CloseStep NextCloseStep(CloseState state, const CloseEvent& event);

// The state of the window's close and whether its first close came from the window.
class CloseSequence {
public:
    CloseAction Feed(const CloseEvent& event);
    CloseState State() const { return m_state; }
    // The close in progress was asked for in the window, so the window may tell its outcome.
    bool FromWindow() const { return m_fromWindow; }
    // A close waits for the end of a run to go on.
    bool AwaitsRunEnd() const;

private:
    CloseState m_state = CloseState::Open;
    bool m_fromWindow = false;
};
