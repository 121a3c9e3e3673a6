// Once mode without a usable display, or with --no-window, runs on the console and never
// loads GTK; everything else is the windowed program, loaded from its own module. Once mode
// with a window starts its run first and loads the window beside it.
#include "app/WindowModule.h"
#include "base/PathBytes.h"
#include "runs/ConsoleReport.h"
#include "cli/ConsoleOnce.h"
#include "cli/ProgramArguments.h"
#include "cli/OnceStatus.h"
#include "cli/OnceStart.h"
#include "platform/DisplayCheck.h"
#include "platform/LoadableModule.h"
#include "platform/Supervisor.h"
#include "text/JournalTexts.h"
#include "text/Language.h"
#include "text/ProgramName.h"
#include "text/Texts.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

#ifndef BRISVANE_WINDOW_MODULE_DIR
#define BRISVANE_WINDOW_MODULE_DIR "."
#endif

namespace {

// The window module's file: beside the program in a build, in its library folder once
// installed; "" when neither is there (`error` says where it was looked for).
std::string FindWindowModule(std::string& error)
{
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        error = "/proc/self/exe";
        return std::string();
    }
    for (const char* below : {".", BRISVANE_WINDOW_MODULE_DIR}) {
        const std::string path = folder + "/" + below + "/" + WindowModuleName;
        if (access(path.c_str(), F_OK) == 0)
            return path;
    }
    error = folder + "/" + BRISVANE_WINDOW_MODULE_DIR + "/" + WindowModuleName + ": not found";
    return std::string();
}

// A broken installation: once mode still runs the due backups, on the console.
int WithoutWindow(const std::string& error, bool once, int argc, char** argv, const OnceOptions& options)
{
    WriteLine(stderr, WindowModuleMissingMessage(PathFromBytes(error)));
    return once ? RunOnceOnConsole(argc, argv, options) : OnceFailed;
}

// Help, the version, or an argument the program does not know: answered before anything
// else is looked at or written.
int AnswerArguments(const ProgramArguments& arguments)
{
    SetUiLanguage(DetectUiLanguage());
    if (arguments.unknown) {
        WriteLine(stderr, UnknownArgumentMessage(PathFromBytes(*arguments.unknown)));
        WriteLine(stderr, Tr(texts::Usage));
        return UnknownArgumentStatus;
    }
    if (arguments.onceOnly) {
        WriteLine(stderr, OnceOnlyArgumentMessage(PathFromBytes(*arguments.onceOnly)));
        WriteLine(stderr, Tr(texts::Usage));
        return UnknownArgumentStatus;
    }
    WriteLine(stdout, arguments.help ? Tr(texts::Usage) : program::WindowTitle());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A run never dies of its own output: writes to a closed pipe fail, and the run goes on.
    std::signal(SIGPIPE, SIG_IGN);
    const ProgramArguments arguments = ReadProgramArguments(argc, argv);
    if (arguments.unknown || arguments.onceOnly || arguments.help || arguments.version)
        return AnswerArguments(arguments);
    // Before any thread exists: a stuck file operation never keeps the caller waiting.
    RunUnderSupervisor();
    const OnceOptions onceOptions{arguments.dryRun, arguments.task};
    const bool displayReachable = (arguments.noWindow || arguments.dryRun) && arguments.once ? false : DisplayReachable();
    if (RunsOnConsole(arguments, displayReachable))
        return RunOnceOnConsole(argc, argv, onceOptions);
    SetUiLanguage(DetectUiLanguage());
    if (!displayReachable) {
        WriteLine(stderr, Tr(texts::NoDisplay));
        return OnceFailed;
    }
    std::string error;
    const std::string module = FindWindowModule(error);
    if (module.empty())
        return WithoutWindow(error, arguments.once, argc, argv, onceOptions);
    const auto entry = reinterpret_cast<WindowEntry>(LoadModuleSymbol(module, WindowEntryName, error));
    if (!entry)
        return WithoutWindow(error, arguments.once, argc, argv, onceOptions);
    const int status = entry(argc, argv, arguments.once ? 1 : 0);
    if (!arguments.once || status != WindowNotStarted)
        return status;
    // The display could not be opened after all: once mode runs on the console instead.
    return RunOnceOnConsole(argc, argv, onceOptions);
}
