/*
 * Scans the arguments for the two switches that pick once mode on the console, passing over what
 * it does not recognise, and weighs them against whether a display is reachable.
 */
#include "cli/OnceArguments.h"

#include <cstring>

OnceArguments ReadOnceArguments(int argc, const char* const* argv)
{
    OnceArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            break;  // what follows are parameters, not switches
        if (std::strcmp(a, "--once") == 0 || std::strcmp(a, "-o") == 0)
            arguments.once = true;
        else if (std::strcmp(a, "--no-window") == 0)
            arguments.noWindow = true;
    }
    return arguments;
}

// "--no-window" alone gives false: it only counts together with once.
bool RunsOnConsole(const OnceArguments& arguments, bool displayReachable)
{
    return arguments.once && (arguments.noWindow || !displayReachable);
}
