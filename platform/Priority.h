// Idle priority for the whole process: nice 19 and the lowest best-effort I/O level.
#pragma once

// Failures (not permitted, not supported) are ignored: the program then runs as it is.
void SetIdlePriority();

// Idle priority for the calling thread only (nice and I/O priority are per thread on Linux):
// every thread that does file work calls it itself.
void SetThreadIdlePriority();
