// Helper programs a test starts on its display (X server, window manager, panels, trays, bus
// services) and stops again: SIGTERM, then SIGKILL if it does not end within 5 seconds.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// Starts `command` with DISPLAY=`display` and the NAME=value entries of `environment`,
// output discarded. Returns the pid (-1 when fork failed).
pid_t Spawn(const std::vector<std::string>& command, const std::string& display,
            const std::vector<std::string>& environment = {});
// Stops and reaps `pid`, then sets it to -1. Nothing happens for -1.
void Stop(pid_t& pid);
