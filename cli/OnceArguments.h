// The switches that decide, before any part of the framework starts, whether once mode runs
// on the console: "--once" (or "-o") with "--no-window", or "--once" where no display can be
// reached. Everything else starts the window as always.
#pragma once

struct OnceArguments {
    bool once = false;
    bool noWindow = false;
};

OnceArguments ReadOnceArguments(int argc, const char* const* argv);

// Once mode on the console: asked for, or the only way left.
bool RunsOnConsole(const OnceArguments& arguments, bool displayReachable);
