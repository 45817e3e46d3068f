#pragma once
// The temporary files that exist right now, in one table that a signal handler may read.
// HostPlatform::CreateTemporary adds each temporary as it creates it (with the signals
// held back, so none is ever on the disk unrecorded) and Rename or Delete drops it once
// it is gone; nothing else needs to call Add or Forget.
//
// A program that ends on a signal (SIGTERM, SIGHUP, SIGINT, a lost terminal) calls
// RemoveLiveTemporaries() from its handler before it ends, so that no half-written file
// stays behind; the files being replaced keep their old bytes. A program without a
// terminal to restore can let RemoveTemporariesOnSignals install such handlers:
//
//   qnt::RemoveTemporariesOnSignals({SIGINT, SIGTERM, SIGHUP});
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

// How many temporaries may be live at once (a program writes one or two at a time).
inline constexpr int kMaxLiveTemporaries = 16;

// Records a temporary by its host path (made absolute). False when the table is full or
// the path too long; the temporary is then still removed by its writer, but a signal
// would leave it behind.
bool AddLiveTemporary(std::string_view hostPath);
// Drops the temporary from the table (a path not in it is ignored).
void ForgetLiveTemporary(std::string_view hostPath);
// Unlinks every recorded temporary and empties the table. Async-signal-safe: it reads the
// table with atomic loads and calls nothing but unlink.
void RemoveLiveTemporaries();
// The recorded paths, for tests and messages.
std::vector<std::string> LiveTemporaries();

// For each signal, a handler that removes the live temporaries and then ends the program
// by the same signal with its default action, as if no handler had been there.
void RemoveTemporariesOnSignals(std::initializer_list<int> signals);

}  // namespace qnt
