#include "ui/CloseSequence.h"

namespace {

CloseStep OnCloseAsked(CloseState state, const CloseEvent& e)
{
    // Once mode ends the program itself after its one run, with no exit run and no save: a
    // close only cancels that run.
    if (e.unattended) {
        if (!e.running)
            return {state, CloseAction::None};
        return {state == CloseState::Open ? CloseState::CancellingRun : state, CloseAction::CancelRun};
    }
    switch (state) {
    case CloseState::Open:
        if (e.running) {
            // A run the user had cancelled already still owes the exit run.
            const CloseState next = e.runPressed ? CloseState::CancellingRun : CloseState::CancellingForExitRun;
            return {next, CloseAction::CancelRun};
        }
        if (e.runPressed)
            return {CloseState::Closing, CloseAction::Finish};
        return {CloseState::ExitRun, CloseAction::StartExitRun};
    case CloseState::CancellingForExitRun:
        // Between the run's end and its handling: the exit run it waits for starts now.
        if (!e.running)
            return {CloseState::ExitRun, CloseAction::StartExitRun};
        break;
    case CloseState::CancellingRun:
        if (!e.running)
            return {CloseState::Closing, CloseAction::Finish};
        break;
    case CloseState::ExitRun:
    case CloseState::Closing:
        break;
    }
    // Another close during a run (the exit run too) cancels it; otherwise the close in
    // progress finishes the job.
    return {state, e.running ? CloseAction::CancelRun : CloseAction::None};
}

CloseStep OnRunEnded(CloseState state, const CloseEvent& e)
{
    // Once mode ends the program after its run; a new run has begun meanwhile: not yet.
    if (e.unattended || e.running)
        return {state, CloseAction::None};
    switch (state) {
    case CloseState::CancellingForExitRun:
        return {CloseState::ExitRun, CloseAction::StartExitRun};
    case CloseState::CancellingRun:
    case CloseState::ExitRun:
        return {CloseState::Closing, CloseAction::Finish};
    case CloseState::Open:
    case CloseState::Closing:
        break;
    }
    return {state, CloseAction::None};
}

}  // namespace

CloseStep NextCloseStep(CloseState state, const CloseEvent& event)
{
    switch (event.kind) {
    case CloseEvent::Kind::CloseAsked:
        return OnCloseAsked(state, event);
    case CloseEvent::Kind::RunEnded:
        return OnRunEnded(state, event);
    case CloseEvent::Kind::ExitRunNotStarted:
        if (state == CloseState::ExitRun)
            return {CloseState::Closing, CloseAction::Finish};
        break;
    }
    return {state, CloseAction::None};
}

CloseAction CloseSequence::Feed(const CloseEvent& event)
{
    if (m_state == CloseState::Open && event.kind == CloseEvent::Kind::CloseAsked)
        m_fromWindow = event.fromWindow;
    const CloseStep step = NextCloseStep(m_state, event);
    m_state = step.next;
    return step.action;
}

bool CloseSequence::AwaitsRunEnd() const
{
    return m_state == CloseState::CancellingRun || m_state == CloseState::CancellingForExitRun ||
           m_state == CloseState::ExitRun;
}
