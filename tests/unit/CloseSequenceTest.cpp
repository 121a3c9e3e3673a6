// The order of a window's close, without a window: each state against each event, and whole
// closes as the window lives them (a close, a second close, a run's end, the exit run's end, a
// signal while a dialog is open).
#include "ui/CloseSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = CloseEvent::Kind;
using S = CloseState;
using A = CloseAction;

// Gives the state as text so that a failed check reads "ExitRun" instead of a number. The overload
// taking a CloseAction does the same for actions, and the argument's type picks between them.
const char* Name(CloseState s)
{
    switch (s) {
    case S::Open: return "Open";
    case S::CancellingRun: return "CancellingRun";
    case S::CancellingForExitRun: return "CancellingForExitRun";
    case S::ExitRun: return "ExitRun";
    case S::Closing: return "Closing";
    }
    // Reached only by a value without a case above. A new enumerator needs its own case: two
    // unnamed values would both read "?" and compare as equal in the tests.
    return "?";
}

const char* Name(CloseAction a)
{
    switch (a) {
    case A::None: return "None";
    case A::CancelRun: return "CancelRun";
    case A::StartExitRun: return "StartExitRun";
    case A::Finish: return "Finish";
    }
    return "?";
}

// The situations an event meets.
CloseEvent Close(bool running, bool runPressed, bool fromWindow = true)
{
    // The kind is left at its default, so this helper relies on a default CloseEvent being a
    // close. The unattended flag is not set either; Unattended() adds it where a row needs it.
    CloseEvent e;
    e.running = running;
    e.runPressed = runPressed;
    e.fromWindow = fromWindow;
    return e;
}
// These four cover every pairing of running and runPressed, all as closes asked for by the window,
// since fromWindow defaults to true.
const CloseEvent closeIdle = Close(false, false);
const CloseEvent closeDuringRun = Close(true, true);
const CloseEvent closeDuringCancelledRun = Close(true, false);  // toggle released, run still ending
const CloseEvent closePressedIdle = Close(false, true);         // toggle pressed, no run under way

// Here running describes the moment the end is handled, not the run that ended: true means another
// run has already begun, and the table expects such an end to change nothing.
CloseEvent Ended(bool running = false, bool unattended = false)
{
    CloseEvent e;
    e.kind = Kind::RunEnded;
    e.running = running;
    e.unattended = unattended;
    return e;
}

CloseEvent NotStarted()
{
    CloseEvent e;
    e.kind = Kind::ExitRunNotStarted;
    return e;
}

// Takes the event by value, so the shared constants above stay attended and one constant can serve
// both kinds of row.
CloseEvent Unattended(CloseEvent e)
{
    e.unattended = true;
    return e;
}

// Calls NextCloseStep directly with a chosen state, so a row can start anywhere without the events
// that lead there. Each row checks both halves of the answer, the next state and the action.
TEST(CloseSequenceTest, EachStateAnswersEachEvent)
{
    struct Case {
        const char* what;
        CloseState from;
        CloseEvent event;
        CloseState next;
        CloseAction action;
    };
    // The state remembers what the toggle said at the first close. A close with the run going and
    // the toggle released leads from Open to CancellingForExitRun, but from CancellingRun the same
    // event stays in CancellingRun, so a second close does not bring back the exit run. The
    // unattended rows expect only CancelRun or None, never StartExitRun or Finish.
    const Case cases[] = {
        // The first close.
        {"idle window: the exit run first", S::Open, closeIdle, S::ExitRun, A::StartExitRun},
        {"during a run: cancel it, close after it", S::Open, closeDuringRun, S::CancellingRun, A::CancelRun},
        {"during a run the user cancelled: the exit run after it", S::Open, closeDuringCancelledRun,
         S::CancellingForExitRun, A::CancelRun},
        {"toggle pressed without a run: no exit run", S::Open, closePressedIdle, S::Closing, A::Finish},
        {"once mode, during its run: cancel it", S::Open, Unattended(closeDuringRun), S::CancellingRun, A::CancelRun},
        {"once mode, during its cancelled run: cancel it", S::Open, Unattended(closeDuringCancelledRun),
         S::CancellingRun, A::CancelRun},
        {"once mode, no run: no exit run, no save", S::Open, Unattended(closeIdle), S::Open, A::None},
        {"once mode, toggle pressed without a run: no save", S::Open, Unattended(closePressedIdle), S::Open, A::None},
        {"once mode, again after its run's end: no save", S::CancellingRun, Unattended(closeIdle), S::CancellingRun,
         A::None},
        // A second close.
        {"again while the run ends", S::CancellingRun, closeDuringCancelledRun, S::CancellingRun, A::CancelRun},
        {"again after the run's end, before its handling", S::CancellingRun, closeIdle, S::Closing, A::Finish},
        {"again while the cancelled run ends", S::CancellingForExitRun, closeDuringCancelledRun,
         S::CancellingForExitRun, A::CancelRun},
        {"again after the cancelled run's end: its exit run starts", S::CancellingForExitRun, closeIdle, S::ExitRun,
         A::StartExitRun},
        {"during the exit run: cancels it", S::ExitRun, closeDuringRun, S::ExitRun, A::CancelRun},
        {"after the exit run's end, before its handling", S::ExitRun, closeIdle, S::ExitRun, A::None},
        {"while closing", S::Closing, closeIdle, S::Closing, A::None},
        // The end of a run.
        {"a run without a close", S::Open, Ended(), S::Open, A::None},
        {"the cancelled run: close", S::CancellingRun, Ended(), S::Closing, A::Finish},
        {"the run cancelled before: the exit run", S::CancellingForExitRun, Ended(), S::ExitRun, A::StartExitRun},
        {"the exit run: close", S::ExitRun, Ended(), S::Closing, A::Finish},
        {"a new run began before the end was handled", S::CancellingRun, Ended(true), S::CancellingRun, A::None},
        {"once mode ends the program itself", S::CancellingRun, Ended(false, true), S::CancellingRun, A::None},
        {"once mode, the exit run owed", S::CancellingForExitRun, Ended(false, true), S::CancellingForExitRun,
         A::None},
        {"while closing", S::Closing, Ended(), S::Closing, A::None},
        // The exit run had nothing to run.
        {"no exit run: close at once", S::ExitRun, NotStarted(), S::Closing, A::Finish},
        {"no exit run asked for", S::Open, NotStarted(), S::Open, A::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.from)) + ": " + c.what);
        const CloseStep step = NextCloseStep(c.from, c.event);
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare
        // addresses. Both checks are non-fatal, so one wrong row does not hide the rows after it.
        EXPECT_STREQ(Name(step.next), Name(c.next));
        EXPECT_STREQ(Name(step.action), Name(c.action));
    }
}

// Feeds whole event lists to a CloseSequence, which carries its state from one Feed to the next.
// This covers what single steps cannot: that the state left by one answer is the right start for
// the following event.
TEST(CloseSequenceTest, WholeClosesAnswerInOrderAndEndClosing)
{
    struct Case {
        const char* what;
        std::vector<CloseEvent> events;
        std::vector<CloseAction> answers;
        bool waitsAtEnd;  // still waiting for a run's end after the last event
    };
    // Each row lists one answer per event. In the five-event row the first close moves Open to
    // CancellingForExitRun, the second stays there and cancels again, the run's end starts the
    // exit run, the close during it cancels that run, and its end gives Finish.
    const Case cases[] = {
        {"a close: the exit run, then its end closes", {closeIdle, Ended()}, {A::StartExitRun, A::Finish}, false},
        {"a close with nothing to run at exit", {closeIdle, NotStarted()}, {A::StartExitRun, A::Finish}, false},
        {"a close during a run: no exit run", {closeDuringRun, Ended()}, {A::CancelRun, A::Finish}, false},
        {"two closes: the second cancels the exit run",
         {closeIdle, closeDuringRun, Ended()},
         {A::StartExitRun, A::CancelRun, A::Finish},
         false},
        {"cancelled by the user, then closed: the exit run follows",
         {closeDuringCancelledRun, Ended(), Ended()},
         {A::CancelRun, A::StartExitRun, A::Finish},
         false},
        {"cancelled, closed twice while it ends, then the exit run",
         {closeDuringCancelledRun, closeDuringCancelledRun, Ended(), closeDuringRun, Ended()},
         {A::CancelRun, A::CancelRun, A::StartExitRun, A::CancelRun, A::Finish},
         false},
        {"once mode: a close cancels the run and leaves the end to the program",
         {Unattended(closeDuringRun), Ended(false, true)},
         {A::CancelRun, A::None},
         true},
        {"a close after closing changes nothing", {closePressedIdle, closeIdle, Ended()}, {A::Finish, A::None, A::None},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sequence for each row, since the state left by the previous row, usually Closing,
        // would change the answers.
        CloseSequence sequence;
        // Collected as names so that a mismatch prints both lists readably. Comparing whole
        // vectors also fails when a row has a different number of answers than events.
        std::vector<std::string> answers, expected;
        for (const CloseEvent& e : c.events)
            answers.push_back(Name(sequence.Feed(e)));
        for (CloseAction a : c.answers)
            expected.push_back(Name(a));
        EXPECT_EQ(answers, expected);
        // True only for the unattended row: its run's end is answered with None, so the sequence
        // stays in CancellingRun. The other rows end in Closing, where no run's end is awaited.
        EXPECT_EQ(sequence.AwaitsRunEnd(), c.waitsAtEnd);
    }
}

TEST(CloseSequenceTest, TheFirstCloseSaysWhetherTheWindowAskedForIt)
{
    // A signal while a dialog is open arrives as a close that cannot be vetoed: its outcome is
    // not for the window to tell, even when the user closes the window again meanwhile.
    struct Case {
        const char* what;
        std::vector<CloseEvent> events;
        bool fromWindow;
    };
    // Only the first event decides the expected value; later closes with the opposite fromWindow
    // must not change it. In the last row the second close has runPressed false, as the toggle is
    // already released while the cancelled run ends.
    const Case cases[] = {
        {"the window's close button", {closeIdle}, true},
        {"a signal", {Close(false, false, false)}, false},
        {"a signal, then the close button during the exit run", {Close(false, false, false), closeDuringRun}, false},
        {"the close button, then a signal during the exit run", {closeIdle, Close(true, true, false)}, true},
        {"a signal during a run, then the close button", {Close(true, true, false), Close(true, false, true)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseSequence sequence;
        for (const CloseEvent& e : c.events)
            sequence.Feed(e);
        EXPECT_EQ(sequence.FromWindow(), c.fromWindow);
        // Shows that the closes were really taken in, so the value above does not come from an
        // untouched sequence. The exact state differs by row: ExitRun after an idle close,
        // CancellingRun after a close during a run.
        EXPECT_NE(sequence.State(), S::Open);
    }
}

}  // namespace
