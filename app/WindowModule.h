// The window and the tray live in a module of their own (brisvane-window.so), which the
// program loads only when it shows a window: once mode on the console never loads GTK. The
// module holds its own copy of every layer it uses and shares nothing with the program but
// the entry below, whose arguments are plain C: no C++ type crosses the boundary.
#pragma once

// The module's file name; a built program finds it beside itself, an installed one in its
// library folder.
inline constexpr const char* WindowModuleName = "brisvane-window.so";

// The module's entry: runs the windowed program and returns its exit status; `once` is 1 for
// once mode, which makes its start (instance check, settings, plan, run) in the module and
// does not return here: the process ends with the run's status as soon as the run is over.
// What the entry returns in once mode when the toolkit could not open the display after all
// (a server that hung up, a refused connection): the program then runs once on the console.
inline constexpr int WindowNotStarted = -1;
inline constexpr const char* WindowEntryName = "BrisvaneWindowMain";
using WindowEntry = int (*)(int argc, char** argv, int once);
