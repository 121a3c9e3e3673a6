// The window and the tray live in a module of their own (brisvane-window.so), which the
// program loads only when it shows a window: once mode on the console never loads GTK.
#pragma once

// The module's file name, and where an installed program finds it relative to its own folder
// (a built one finds it beside itself).
inline constexpr const char* WindowModuleName = "brisvane-window.so";

// The module's entry: runs the windowed program and returns its exit status. `once`: the
// command line asks for once mode.
inline constexpr const char* WindowEntryName = "BrisvaneWindowMain";
using WindowEntry = int (*)(int argc, char** argv, int once);
