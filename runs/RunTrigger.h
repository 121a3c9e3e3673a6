// The reason for a run.
#pragma once

enum RunTrigger {
    TriggerStart = 1,   // normal start-up
    TriggerExit = 2,    // the first close request
    TriggerTimer = 3,   // a tick of the minute timer while no run is in progress
    TriggerManual = 4,  // the Backup Now toggle
    TriggerOnce = 5,    // start-up in once mode
};
