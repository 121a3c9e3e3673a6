// Once mode without a usable display, or with --no-window, runs on the console and never
// loads GTK; everything else is the windowed program, loaded from its own module.
#include "app/WindowModule.h"
#include "cli/ConsoleObserver.h"
#include "cli/ConsoleOnce.h"
#include "cli/OnceArguments.h"
#include "cli/OnceStatus.h"
#include "platform/DisplayCheck.h"
#include "platform/LoadableModule.h"
#include "text/Language.h"
#include "text/Texts.h"

#include <cstdio>

#include <unistd.h>

#ifndef BRISVANE_WINDOW_MODULE_DIR
#define BRISVANE_WINDOW_MODULE_DIR "."
#endif

namespace {

// The window module: beside the program in a build, in its library folder once installed.
WindowEntry LoadWindowEntry(std::string& error)
{
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        error = "/proc/self/exe";
        return nullptr;
    }
    for (const char* below : {".", BRISVANE_WINDOW_MODULE_DIR}) {
        const std::string path = folder + "/" + below + "/" + WindowModuleName;
        if (access(path.c_str(), F_OK) != 0)
            continue;
        return reinterpret_cast<WindowEntry>(LoadModuleSymbol(path, WindowEntryName, error));
    }
    error = folder + "/" + BRISVANE_WINDOW_MODULE_DIR + "/" + WindowModuleName + ": not found";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const OnceArguments arguments = ReadOnceArguments(argc, argv);
    const bool displayReachable = arguments.noWindow && arguments.once ? false : DisplayReachable();
    if (RunsOnConsole(arguments, displayReachable))
        return RunOnceOnConsole(argc, argv);
    SetUiLanguage(DetectUiLanguage());
    if (!displayReachable) {
        WriteLine(stderr, Tr(texts::NoDisplay));
        return OnceFailed;
    }
    std::string error;
    const WindowEntry entry = LoadWindowEntry(error);
    if (!entry) {
        WriteLine(stderr, WindowModuleMissingMessage(wxString::FromUTF8(error)));
        // The due backups still run, on the console.
        return arguments.once ? RunOnceOnConsole(argc, argv) : OnceFailed;
    }
    return entry(argc, argv, arguments.once ? 1 : 0);
}
