// Whoever started the program waits for its process, and the kernel keeps a process as long as
// one of its threads is inside a file operation that a share's driver has sent and the share
// does not answer: not even SIGKILL takes it down. So the program does its work in a child,
// and the process its caller knows only waits for it, passes close signals on, and ends with
// the child's status: at the child's end, or as soon as the child says it gives up a stuck
// thread and ends without it.
#pragma once

// Forks. Returns in the child, which goes on as the program; the parent never returns. When no
// child can be made, returns and the program runs unsupervised.
void RunUnderSupervisor();

// Ends this process with `status` while some thread of it may still wait on a file operation:
// every descriptor (instance lock, sockets, the display connection, standard output and error)
// is let go first, then the supervisor ends with the status, before the kernel reaps this process.
[[noreturn]] void EndLeavingThreadsBehind(int status);
