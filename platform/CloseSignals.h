// SIGTERM, SIGHUP and SIGINT (session end, kill, Ctrl+C) become close requests of the main
// window, handled on the GUI thread like its close button, so the exit run, the minute
// counter and the settings are not lost. While a modal dialog is open the close waits until
// it has been answered.
#pragma once

void InstallCloseSignals();

// The same close request from within the program (the tray menu's Exit), queued like a signal's.
void QueueCloseRequest();
