// SIGTERM, SIGHUP and SIGINT (session end, kill, Ctrl+C) become close requests of the main
// window, handled on the GUI thread like its close button, so the exit run, the minute
// counter and the settings are not lost. A message box or folder dialog that is open then is
// dismissed as if cancelled first: a session end cannot wait for someone to answer it.
#pragma once

void InstallCloseSignals();

// The same close request from within the program (the tray menu's Exit), queued like a signal's.
void QueueCloseRequest();
