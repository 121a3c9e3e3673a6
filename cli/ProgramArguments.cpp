/*
 * Reads the arguments from left to right and stops at the first one it cannot place, so switches
 * after that one are not seen. The result then decides, with the display's state, whether once
 * mode runs on the console.
 */
#include "cli/ProgramArguments.h"

#include <cstring>

ProgramArguments ReadProgramArguments(int argc, const char* const* argv)
{
    ProgramArguments arguments;
    // A "--task" at the very end has no value, falls through the chain and becomes the unknown
    // argument itself. A "--" at the end is accepted and ignored.
    for (int i = 1; i < argc && !arguments.unknown; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--once") == 0 || std::strcmp(a, "-o") == 0)
            arguments.once = true;
        else if (std::strcmp(a, "--no-window") == 0)
            arguments.noWindow = true;
        else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            arguments.help = true;
        else if (std::strcmp(a, "--version") == 0)
            arguments.version = true;
        else if (std::strcmp(a, "--dry-run") == 0)
            arguments.dryRun = true;
        else if (std::strcmp(a, "--task") == 0 && i + 1 < argc)
            arguments.task = argv[++i];
        else if (std::strncmp(a, "--task=", 7) == 0)
            arguments.task = a + 7;
        else if (std::strcmp(a, "--") == 0 && i + 1 < argc)
            arguments.unknown = argv[i + 1];  // the program takes no parameters
        else if (std::strcmp(a, "--") != 0)
            arguments.unknown = a;
    }
    // With both switches given and no "--once", "--dry-run" is the one named.
    if (!arguments.unknown && !arguments.once) {
        if (arguments.dryRun)
            arguments.onceOnly = "--dry-run";
        else if (arguments.task)
            arguments.onceOnly = "--task";
    }
    return arguments;
}

bool RunsOnConsole(const ProgramArguments& arguments, bool displayReachable)
{
    return arguments.once && (arguments.noWindow || arguments.dryRun || !displayReachable);
}
