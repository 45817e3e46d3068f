#include "kit/curses/terminal_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/live_temporaries.h"
#include "platform/stop_request.h"

namespace qnt {
namespace {

// Signals that ask the program to stop (it unwinds and ends by itself), those that end it at
// once (their default action) and those that report a crash, job control and resizing.
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                            SIGFPE, SIGILL,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCount = sizeof kHandled / sizeof kHandled[0];

struct sigaction g_before[kCount];  // as Prepare() found them
bool g_prepared = false;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_active = 0;    // the terminal is in full-screen mode and ours
volatile sig_atomic_t g_stopping = 0;  // inside the Ctrl-Z handler
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_redraw = 0;
int g_tty = -1, g_out = -1;
int g_pipe[2] = {-1, -1};
char g_leave[512];
size_t g_leave_len = 0;
char g_enter[512];
size_t g_enter_len = 0;
struct termios g_original, g_program;
std::terminate_handler g_prev_terminate = nullptr;
bool g_atexit_done = false;

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0 && fd >= 0) {
    ssize_t r = write(fd, p, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += r;
    n -= static_cast<size_t>(r);
  }
}

void Wake() {
  const char b = 1;
  if (g_pipe[1] >= 0) {
    ssize_t r = write(g_pipe[1], &b, 1);  // a full pipe already says it
    (void)r;
  }
}

void Leave() {
  if (!g_armed || !g_active) return;
  g_active = 0;
  WriteAll(g_out, g_leave, g_leave_len);
  tcsetattr(g_tty, TCSADRAIN, &g_original);
}

void Enter() {
  tcsetattr(g_tty, TCSADRAIN, &g_program);
  WriteAll(g_out, g_enter, g_enter_len);
  g_active = 1;
  g_redraw = 1;
  Wake();
}

void DefaultAction(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void OnEnd(int sig) {
  RemoveLiveTemporaries();  // the files being replaced keep their old bytes
  Leave();
  DefaultAction(sig);  // ends the program as the signal would have
}

// SIGINT, SIGTERM, SIGHUP: the terminal's input loop turns the request into Event::kStop,
// and a module program being waited for gets the signal too (platform/stop_request.h).
void OnStopRequest(int sig) {
  const int saved = errno;
  RequestStop(sig);
  errno = saved;
}

void OnStop(int sig) {
  const int saved = errno;
  const bool was = g_active;
  Leave();
  g_stopping = 1;
  DefaultAction(sig);  // stops here until fg
  g_stopping = 0;
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  if (was && g_armed) Enter();
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  // Continued after a stop that did not go through OnStop (SIGSTOP): the shell may have
  // changed the tty modes and the screen.
  if (!g_stopping && g_armed && g_active) Enter();
  errno = saved;
}

void OnResize(int) {
  const int saved = errno;
  g_resized = 1;
  Wake();
  errno = saved;
}

void OnTerminate() {
  RemoveLiveTemporaries();
  Leave();
  if (g_prev_terminate) g_prev_terminate();
  std::abort();
}

void AtExit() {
  Leave();
}

void CopyBytes(const std::string& s, char* dst, size_t cap, size_t& len) {
  len = std::min(s.size(), cap);
  std::memcpy(dst, s.data(), len);
}

}  // namespace

void TerminalGuard::Prepare() {
  for (int i = 0; i < kCount; ++i) sigaction(kHandled[i], nullptr, &g_before[i]);
  g_prepared = true;
}

void TerminalGuard::Arm(int tty_fd, int out_fd, const std::string& leave, const std::string& enter,
                        const void* original) {
  if (!g_prepared) Prepare();
  PrepareStopRequests();
  g_tty = tty_fd;
  g_out = out_fd;
  CopyBytes(leave, g_leave, sizeof g_leave, g_leave_len);
  CopyBytes(enter, g_enter, sizeof g_enter, g_enter_len);
  std::memcpy(&g_original, original, sizeof g_original);
  tcgetattr(tty_fd, &g_program);
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
  g_resized = 0;
  g_redraw = 0;
  g_active = 1;
  g_armed = 1;
  for (int i = 0; i < kCount; ++i) {
    const int sig = kHandled[i];
    // A signal the program was started with ignored stays ignored (nohup, background).
    if (g_before[i].sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) continue;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
      sa.sa_handler = OnStopRequest;
    } else if (sig == SIGTSTP) {
      sa.sa_handler = OnStop;
    } else if (sig == SIGCONT) {
      sa.sa_handler = OnContinue;
    } else if (sig == SIGWINCH) {
      sa.sa_handler = OnResize;
    } else {
      sa.sa_handler = OnEnd;
      sa.sa_flags = 0;
    }
    sigaction(sig, &sa, nullptr);
  }
  g_prev_terminate = std::set_terminate(OnTerminate);
  if (!g_atexit_done) g_atexit_done = std::atexit(AtExit) == 0;
}

void TerminalGuard::Disarm() {
  if (!g_armed) return;
  g_armed = 0;
  g_active = 0;
  for (int i = 0; i < kCount; ++i) sigaction(kHandled[i], &g_before[i], nullptr);
  std::set_terminate(g_prev_terminate);
  g_prepared = false;
}

void TerminalGuard::SetActive(bool active) {
  g_active = active ? 1 : 0;
}

int TerminalGuard::WakeFd() {
  return g_pipe[0];
}

TerminalGuard::Wake TerminalGuard::TakeWake() {
  char buf[64];
  while (g_pipe[0] >= 0 && read(g_pipe[0], buf, sizeof buf) > 0) {
  }
  Wake w;
  w.resized = g_resized != 0;
  w.redraw = g_redraw != 0;
  g_resized = 0;
  g_redraw = 0;
  return w;
}

void TerminalGuard::LeaveNow() {
  Leave();
}

}  // namespace qnt
