/*
 * Keeps a fixed table of temporary file paths that a signal handler can read without locks. Each
 * slot's atomic state moves from free to busy to live and back, and every caller claims a slot by
 * compare-exchange before touching its path. Paths are stored absolute, so a later change of
 * directory does not redirect them. RemoveTemporariesOnSignals installs a handler that unlinks
 * every live path and then re-raises the signal.
 */
#include "platform/live_temporaries.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace qnt {
namespace {

// A slot is free (0), being filled or emptied (1) or holds a live temporary (2). Only a
// slot in state 2 is read by a handler, and its path is complete before the state says so.
enum SlotState : int { kFree = 0, kBusy = 1, kLive = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the table is read from signal handlers");

Slot g_slots[kMaxLiveTemporaries];

std::string Absolute(std::string_view path) {
  if (!path.empty() && path[0] == '/') return std::string(path);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return std::string(path);
  return std::string(cwd) + "/" + std::string(path);
}

// SIG_DFL must be restored before raise, or the raise would run this handler again; the signal
// stays blocked until the handler returns, so it then ends the process.
void RemoveAndEndBySignal(int sig) {
  RemoveLiveTemporaries();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool AddLiveTemporary(std::string_view hostPath) {
  const std::string path = Absolute(hostPath);
  // A path of PATH_MAX bytes or more would leave no room for the terminating zero.
  if (path.empty() || path.size() >= PATH_MAX) return false;
  for (Slot& s : g_slots) {
    int expected = kFree;
    if (!s.state.compare_exchange_strong(expected, kBusy)) continue;
    std::memcpy(s.path, path.data(), path.size());
    s.path[path.size()] = '\0';
    s.state.store(kLive);
    return true;
  }
  return false;
}

void ForgetLiveTemporary(std::string_view hostPath) {
  const std::string path = Absolute(hostPath);
  for (Slot& s : g_slots) {
    int expected = kLive;
    // Every matching slot is freed, so a path recorded twice leaves no copy behind.
    if (s.state.load() != kLive || path != s.path) continue;
    if (!s.state.compare_exchange_strong(expected, kBusy)) continue;
    s.path[0] = '\0';
    s.state.store(kFree);
  }
}

void RemoveLiveTemporaries() {
  for (Slot& s : g_slots) {
    int expected = kLive;
    if (!s.state.compare_exchange_strong(expected, kBusy)) continue;
    unlink(s.path);
    s.state.store(kFree);
  }
}

std::vector<std::string> LiveTemporaries() {
  std::vector<std::string> out;
  for (Slot& s : g_slots)
    if (s.state.load() == kLive) out.emplace_back(s.path);
  return out;
}

void RemoveTemporariesOnSignals(std::initializer_list<int> signals) {
  struct sigaction sa {};
  sa.sa_handler = RemoveAndEndBySignal;
  sigemptyset(&sa.sa_mask);
  // Every listed signal is masked while any of these handlers runs, so one cannot interrupt
  // another halfway through the table.
  for (int sig : signals) sigaddset(&sa.sa_mask, sig);
  for (int sig : signals) sigaction(sig, &sa, nullptr);
}

}  // namespace qnt
