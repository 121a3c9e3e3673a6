/*
 * Defines the shared variables with the values they hold before start-up.
 */
#include "app/Globals.h"

MainFrame* g_mainFrame = nullptr;
long g_elapsedMinutes = 0;
bool g_exitRunDone = false;
