// Idle priority for the whole process: nice 19 and the lowest best-effort I/O level.
#pragma once

// Failures (not permitted, not supported) are ignored: the program then runs as it is.
void SetIdlePriority();
