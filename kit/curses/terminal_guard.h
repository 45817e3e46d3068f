#pragma once
// Gives the terminal back however the program ends: the signal handlers, the exit and the
// std::terminate hooks that undo full-screen mode (mouse reporting off, colours reset, cursor
// shown, the normal screen back, the saved tty modes) with async-signal-safe calls only.
// SIGINT (Ctrl-C), SIGTERM and SIGHUP do not end the program here: they ask it to stop
// (platform/stop_request.h), the backend delivers Event::kStop, and the program unwinds,
// saving nothing unconfirmed, and gives the terminal back on its way out. SIGQUIT, the
// crash signals and std::terminate end it at once, after removing the live temporary files
// (platform/live_temporaries.h). Window-size changes and job control (Ctrl-Z, fg) become
// wake-ups of the backend's input loop through a pipe.
//
// Process-wide, for one terminal at a time: Arm() once the terminal is in full-screen mode,
// Disarm() before giving it back normally. While SetActive(false) (a child program has the
// terminal) the handlers leave the terminal alone.
#include <string>

namespace qnt {

class TerminalGuard {
 public:
  // Notes how the signals are handled before the terminal library installs its own
  // handlers, so that Disarm() can put them back.
  static void Prepare();
  // Installs the handlers. `leave` are the bytes that end full-screen mode, `enter` those
  // that start it again after Ctrl-Z and fg; `original` (a struct termios) are the tty modes
  // to give back, and the modes `tty_fd` has now are the ones taken again after fg.
  static void Arm(int tty_fd, int out_fd, const std::string& leave, const std::string& enter,
                  const void* original);
  // Puts the handlers back as Prepare() found them (the caller has left full-screen mode).
  static void Disarm();
  // False while a child program has the terminal: the handlers then leave it alone.
  static void SetActive(bool active);

  // The pipe end the input loop polls: it becomes readable when something below happened.
  static int WakeFd();
  struct Wake {
    bool resized = false;  // the window size changed
    bool redraw = false;   // the screen must be drawn anew (after Ctrl-Z and fg)
  };
  // Empties the pipe and returns what happened since the last call.
  static Wake TakeWake();

  // Ends full-screen mode now (what the handlers do); async-signal-safe.
  static void LeaveNow();
};

}  // namespace qnt
