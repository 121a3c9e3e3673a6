// The command line, read before any part of the framework starts. The program knows
// "--once" (or "-o"), "--no-window", "--dry-run", "--task PATH" (or "--task=PATH"), "--help"
// (or "-h") and "--version", and takes no other argument: anything else (a misspelt switch,
// "--once=yes", a parameter) is named in `unknown`, and the program then ends without touching
// anything. "--dry-run" and "--task" belong to once mode: without "--once" they end it the same.
#pragma once

#include <optional>
#include <string>

struct ProgramArguments {
    bool once = false;
    bool noWindow = false;
    bool help = false;
    bool version = false;
    bool dryRun = false;               // --dry-run: list what the due tasks would do
    std::optional<std::string> task;   // --task PATH: only the task of this backup folder
    std::optional<std::string> onceOnly;  // --dry-run or --task given without --once
    std::optional<std::string> unknown;  // the first argument not understood
};

// The exit status of a start with an argument the program does not know.
inline constexpr int UnknownArgumentStatus = 2;

ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// Once mode on the console: asked for, a dry run (which always lists on the console), or the
// only way left.
bool RunsOnConsole(const ProgramArguments& arguments, bool displayReachable);
