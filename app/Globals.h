// The few process-wide values of the program, one copy each.
#pragma once

class MainFrame;

extern MainFrame* g_mainFrame;        // the main window; set once by start-up, never cleared
extern long g_elapsedMinutes;         // idle minute ticks, summed over every session
extern bool g_exitRunDone;            // the exit run has been made; later closes skip it
