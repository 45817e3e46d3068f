/*
 * Holds the stop state in lock-free atomics and a nonblocking pipe so that RequestStop can run in
 * a signal handler. compare_exchange keeps only the first signal, and each request writes one byte
 * to wake pollers.
 */
#include "platform/stop_request.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace qnt {
namespace {

std::atomic<int> g_signal{0};
std::atomic<pid_t> g_child{0};
int g_pipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "read and written from signal handlers");

}  // namespace

void PrepareStopRequests() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
}

void RequestStop(int sig) {
  // kill and write may change errno, so the interrupted code gets its own value back.
  const int saved = errno;
  int none = 0;
  g_signal.compare_exchange_strong(none, sig);
  if (const pid_t child = g_child.load(); child > 0) kill(child, sig);
  if (g_pipe[1] >= 0) {
    const char b = 1;
    ssize_t r = write(g_pipe[1], &b, 1);  // a full pipe already says it
    (void)r;
  }
  errno = saved;
}

int StopSignal() {
  return g_signal.load();
}

int StopWakeFd() {
  return g_pipe[0];
}

void SetStopChild(pid_t pid) {
  g_child.store(pid);
}

}  // namespace qnt
