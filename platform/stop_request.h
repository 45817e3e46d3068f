#pragma once
// The request that the program stop: SIGTERM, SIGHUP or SIGINT arrived, or the terminal was
// lost (its input ended or failed, which counts as SIGHUP). A stop is no answer to anything:
// the program leaves every window and question without acting on it, writes nothing the
// user did not confirm, removes its temporaries and ends with 128 + the signal's number.
//
// The request is process-wide and can only be set, never taken back. The terminal backend's
// signal handlers call RequestStop; the input loop and the wait for a module program look at
// StopSignal() and poll StopWakeFd(), which becomes readable when a stop is asked for. While
// a module program runs, each request is passed on to it at once (SetStopChild), so that no
// module outlives the shell.
#include <sys/types.h>

namespace qnt {

// Makes the wake-up pipe; call once before any handler can call RequestStop.
void PrepareStopRequests();
// Records the stop (the first signal is the one that counts), passes `sig` on to the module
// program being waited for, if any, and wakes StopWakeFd(). Async-signal-safe.
void RequestStop(int sig);
// The signal of the first stop request; 0 while none came.
int StopSignal();
// Readable once a stop was asked for (never emptied); -1 before PrepareStopRequests.
int StopWakeFd();
// The child process that stop requests are passed on to; 0 for none. The caller sets it
// with the stop signals blocked, so no request falls between the start and the record.
void SetStopChild(pid_t pid);

}  // namespace qnt
