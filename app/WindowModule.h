// The window and the tray live in a module of their own (brisvane-window.so), which the
// program loads only when it shows a window: once mode on the console never loads GTK. The
// module uses the layers without a window from the program itself.
#pragma once

struct OnceStart;

// The module's file name; a built program finds it beside itself, an installed one in its
// library folder.
inline constexpr const char* WindowModuleName = "brisvane-window.so";

// The module's entry: runs the windowed program and returns its exit status. `onceStart`:
// once mode's start, made before the module was loaded; null without once mode. Once mode
// does not return here: the process ends with the run's status as soon as the run is over.
// What the entry returns in once mode when the toolkit could not open the display after all
// (a server that hung up, a refused connection): the program then runs once on the console.
inline constexpr int WindowNotStarted = -1;
inline constexpr const char* WindowEntryName = "BrisvaneWindowMain";
using WindowEntry = int (*)(int argc, char** argv, OnceStart* onceStart);
