// The rules of once mode that need no process of their own: when it runs on the console,
// which exit status a run earns, and that a close signal cancels the console's run.
#include "cli/CancelOnSignals.h"
#include "cli/ProgramArguments.h"
#include "cli/OnceStatus.h"
#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// Asking for once mode is necessary but not sufficient for the console: it also takes --no-window,
// --dry-run or an unreachable display. So "--once" alone gives false with a display and true
// without one, while --task does not tip the choice either way.
TEST(OnceModeRules, TheConsoleRunsOnceModeWhenAskedOrWhenNoDisplayIsThere)
{
    struct Case {
        // Laid out like argv, with the program name first, but no null pointer follows the last
        // entry, so the reader has to stop at the count passed with it.
        std::vector<const char*> arguments;
        bool displayReachable;
        bool console;
    };
    const Case cases[] = {
        {{"brisvane", "--once", "--no-window"}, true, true},
        {{"brisvane", "--no-window", "-o"}, true, true},
        {{"brisvane", "--once"}, false, true},
        {{"brisvane", "-o"}, false, true},
        {{"brisvane", "--once"}, true, false},
        {{"brisvane"}, false, false},               // no once mode: the window, as always
        {{"brisvane", "--no-window"}, true, false},  // the switch alone starts no run
        {{"brisvane", "--", "--once"}, false, false},
        {{"brisvane", "--once", "--dry-run"}, true, true},  // a dry run always lists on the console
        {{"brisvane", "--once", "--task", "/b"}, true, false},
    };
    for (const Case& c : cases) {
        const ProgramArguments arguments = ReadProgramArguments(int(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(RunsOnConsole(arguments, c.displayReachable), c.console)
            << c.arguments.size() << " arguments, display " << c.displayReachable;
    }
}

// The first argument that is not understood is the one reported, and a later --help no longer
// counts: "backup --help" yields "backup" with help still false. Matching is exact in case and
// spelling, and short switches do not combine, so "-oh" is unknown as a whole.
TEST(OnceModeRules, EveryArgumentIsKnownOrNamedAsUnknown)
{
    struct Case {
        std::vector<const char*> arguments;
        bool help;
        bool version;
        // Null and "" differ here: an empty argument is itself unknown and is reported as an empty
        // string.
        const char* unknown;  // null: every argument was understood
    };
    const Case cases[] = {
        {{"brisvane", "--help"}, true, false, nullptr},
        {{"brisvane", "-h"}, true, false, nullptr},
        {{"brisvane", "--version"}, false, true, nullptr},
        {{"brisvane", "--once", "--no-window", "--"}, false, false, nullptr},
        {{"brisvane", "--once", "--no-window", "--dryrun"}, false, false, "--dryrun"},
        {{"brisvane", "--once", "--task"}, false, false, "--task"},  // the path is missing
        {{"brisvane", "--ONCE"}, false, false, "--ONCE"},
        {{"brisvane", "-O"}, false, false, "-O"},
        {{"brisvane", "--once=yes"}, false, false, "--once=yes"},
        {{"brisvane", "-oh"}, false, false, "-oh"},
        {{"brisvane", "-v"}, false, false, "-v"},
        {{"brisvane", ""}, false, false, ""},
        {{"brisvane", "--", "--once"}, false, false, "--once"},  // no parameters are taken
        {{"brisvane", "backup", "--help"}, false, false, "backup"},
    };
    for (const Case& c : cases) {
        const ProgramArguments arguments = ReadProgramArguments(int(c.arguments.size()), c.arguments.data());
        // Labels the failures only; back() is valid because every case holds at least the program
        // name.
        const std::string last = c.arguments.back();
        EXPECT_EQ(arguments.help, c.help) << last;
        EXPECT_EQ(arguments.version, c.version) << last;
        // This has to be an ASSERT, since the dereference below needs a value; a mismatch ends the
        // test at this case.
        ASSERT_EQ(arguments.unknown.has_value(), c.unknown != nullptr) << last;
        if (c.unknown) {
            EXPECT_EQ(*arguments.unknown, c.unknown);
        }
    }
}

// Used without once mode, these switches are still read and keep their values, but onceOnly names
// the one that needs it. They are not reported as unknown.
TEST(OnceModeRules, DryRunAndTaskBelongToOnceMode)
{
    struct Case {
        std::vector<const char*> arguments;
        bool dryRun;
        const char* task;      // null: none
        const char* onceOnly;  // null: fine as given
    };
    const Case cases[] = {
        {{"brisvane", "--once", "--dry-run", "--task", "/media/b"}, true, "/media/b", nullptr},
        {{"brisvane", "--task=/media/b c", "-o"}, false, "/media/b c", nullptr},
        {{"brisvane", "--once", "--task", "--dry-run"}, false, "--dry-run", nullptr},  // a path may look like a switch
        {{"brisvane", "--dry-run"}, true, nullptr, "--dry-run"},
        {{"brisvane", "--task", "/media/b"}, false, "/media/b", "--task"},
    };
    for (const Case& c : cases) {
        const ProgramArguments arguments = ReadProgramArguments(int(c.arguments.size()), c.arguments.data());
        // Index 1 exists because every case in this table passes at least one argument after the
        // program name.
        SCOPED_TRACE(c.arguments[1]);
        EXPECT_FALSE(arguments.unknown.has_value());
        EXPECT_EQ(arguments.dryRun, c.dryRun);
        // "(none)" stands for absence on both sides, so one comparison covers presence and text,
        // and a null pointer is never compared as text.
        EXPECT_EQ(arguments.task.value_or("(none)"), c.task ? c.task : "(none)");
        EXPECT_EQ(arguments.onceOnly.value_or("(none)"), c.onceOnly ? c.onceOnly : "(none)");
    }
}

// A display counts as local with nothing or "unix" before the colon, and a screen suffix is
// dropped: ":12.0" gives 12. A host name, even localhost, gives -1, as does a number that is
// missing or followed by other characters, like ":1x".
TEST(OnceModeRules, LocalXDisplayNumbers)
{
    struct Case {
        const char* display;
        int number;
    };
    const Case cases[] = {{":0", 0},         {":12.0", 12},  {"unix:3", 3},  {"localhost:10.0", -1},
                          {"remote:0", -1},  {":", -1},      {":x", -1},     {"", -1},
                          {":1x", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalXDisplayNumber(c.display), c.number) << c.display;
}

// One failing task is enough to fail the run, whatever the others did, whereas a skipped task does
// not count against it.
TEST(OnceModeRules, ExitStatusOfARun)
{
    engine::TaskResult clean;
    clean.counters = {3, 1, 0};
    // Copied from the clean result so that only the error count differs and must explain the
    // changed status.
    engine::TaskResult errors = clean;
    errors.counters.errors = 2;
    engine::TaskResult empty;
    empty.listedNothing = true;
    engine::TaskResult cancelled = clean;
    cancelled.cancelled = true;
    engine::TaskResult skipped;
    skipped.skipped = true;

    struct Case {
        const char* name;
        std::vector<engine::TaskResult> tasks;
        bool cancelled;
        OnceStatus status;
    };
    const Case cases[] = {
        {"all clean", {clean, clean}, false, OnceSucceeded},
        {"a task without a backup folder", {clean, skipped}, false, OnceSucceeded},
        {"errors counted", {clean, errors}, false, OnceFailed},
        {"source empty or missing", {empty, clean}, false, OnceFailed},
        {"a task cancelled", {cancelled}, true, OnceFailed},
        {"cancelled between sources", {clean}, true, OnceFailed},
    };
    for (const Case& c : cases) {
        engine::RunReport report;
        report.tasks = c.tasks;
        // The run has its own flag beside those of its tasks: with one clean task and this flag
        // set, the status is still OnceFailed.
        report.cancelled = c.cancelled;
        EXPECT_EQ(OnceStatusOf(report), c.status) << c.name;
    }
}

TEST(OnceModeRules, CloseSignalsCancelTheConsolesRunWhileItLasts)
{
    struct sigaction before {};
    // With a null new action, sigaction only reads the current handler and changes nothing.
    sigaction(SIGTERM, nullptr, &before);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A fresh token for each signal, because a request left from the previous round would
        // break the check that nothing is cancelled yet.
        engine::CancelToken cancel;
        {
            // Declared after the token and in its own block, so it is destroyed first and the
            // token outlives it.
            CancelOnSignals cancelOnSignals(cancel);
            EXPECT_FALSE(cancel.Requested());
            // Were no handler installed, the default action of any of these three signals would
            // end the test process.
            raise(signal);  // handled synchronously on this thread
            EXPECT_TRUE(cancel.Requested()) << signal;
            EXPECT_EQ(CancelOnSignals::Received(), signal);
        }
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    // Compared after the last round, so SIGTERM's handler must have survived three rounds of
    // installing and restoring.
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the earlier handler is back";
}

}  // namespace
