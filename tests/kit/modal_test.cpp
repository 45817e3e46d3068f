// The kit's one event path: the rules Dispatch applies before a window sees an event (help,
// bound keys, the mouse switch) and the loop RunModal runs around it.
#include "kit/modal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qnt {
namespace {

// A window that records what reaches it: Enter ends it, everything else goes on.
class Probe : public Modal {
 public:
  explicit Probe(Console& con) : Modal(con) {}
  // Records every event that reaches the window and ends only on Enter, so the tests can tell from
  // `seen` whether Dispatch passed an event through or consumed it first.
  Command HandleEvent(const Event& e) override {
    seen.push_back(e);
    return e.kind == Event::kKey && e.key == kKeyEnter ? kCmdSelect : kCmdNone;
  }
  // Counts redraws; the RunModal test expects one per wait for an event, so two keys read before a
  // command means two refreshes.
  void Refresh() override { ++refreshes; }
  // Lets the window veto a bound key: when refused, Dispatch returns kCmdNone and the window never
  // sees the key.
  Command AcceptBound(Command c) override { return refuse_bound ? kCmdNone : c; }
  // When the window cannot start, it records error 42 and returns false; RunModal then gives
  // kCmdError without refreshing or reading any key.
  bool BeginModal() override {
    if (!cannot_run) return true;
    SetError(42);
    return false;
  }
  using Modal::SetHelpRule;

  std::vector<Event> seen;
  int refreshes = 0;
  bool refuse_bound = false;
  bool cannot_run = false;
};

TEST(Modal, DispatchAppliesTheRulesBeforeTheWindow) {
  // The case table binds F2 to this command, so a bound key can be told apart from the built-in
  // commands.
  const Command kCmdF2{201};
  struct Case {
    const char* what;
    Event event;
    bool help_proc = true;
    int topic = 7;
    bool mouse = true;
    bool terminal_mouse = true;
    bool help_rule = true;
    bool refuse_bound = false;
    Command want = kCmdNone;
    std::optional<int> help_shown = std::nullopt;  // the topic the help procedure got
    // Defaults describe the usual setup: help procedure present, topic 7, mouse on in both window
    // and terminal, F1 taken as help. Each case overrides only what it tests.
    bool window_sees = false;
  } cases[] = {
      {.what = "F1 shows the topic", .event = Event::Key(kKeyF1), .help_shown = 7},
      {.what = "F1 with topic 0 shows nothing", .event = Event::Key(kKeyF1), .topic = 0},
      {.what = "F1 without a help procedure ends",
       .event = Event::Key(kKeyF1),
       .help_proc = false,
       .want = kCmdHelp},
      {.what = "both buttons ask for help",
       .event = Event::Mouse(kMouseBoth, 3, 3),
       .help_shown = 7},
      {.what = "both buttons with the mouse off are dropped",
       .event = Event::Mouse(kMouseBoth, 3, 3),
       .mouse = false},
      {.what = "both buttons on a terminal without a mouse",
       .event = Event::Mouse(kMouseBoth, 3, 3),
       .terminal_mouse = false},
      {.what = "a bound key ends with its command", .event = Event::Key(kKeyF2), .want = kCmdF2},
      {.what = "a bound key the window refuses", .event = Event::Key(kKeyF2), .refuse_bound = true},
      {.what = "a click with the mouse off is dropped",
       .event = Event::Mouse(kMouseLeft, 3, 3),
       .mouse = false},
      {.what = "a click reaches the window",
       .event = Event::Mouse(kMouseLeft, 3, 3),
       .window_sees = true},
      {.what = "F1 is a key when the window takes it",
       .event = Event::Key(kKeyF1),
       .help_rule = false,
       .window_sees = true},
      {.what = "other keys reach the window",
       .event = Event::Key(kKeyEnter),
       .want = kCmdSelect,
       .window_sees = true},
      {.what = "a resize reaches the window", .event = Event{Event::kResize}, .window_sees = true},
  };
  // Each case gets its own terminal, console and window, so help calls and seen events from one
  // case cannot leak into the next.
  for (const Case& c : cases) {
    HeadlessTerminal term;
    // With the terminal reporting no mouse, a both-buttons press is dropped even though the
    // window's mouse switch is on.
    term.mouse = c.terminal_mouse;
    Console con{term};
    Probe w{con};
    std::vector<int> shown;
    if (c.help_proc) w.SetHelpProc([&](int t) { shown.push_back(t); });
    w.SetHelpTopic(c.topic);
    w.SetMouse(c.mouse);
    w.SetHelpRule(c.help_rule);
    w.BindKey(kKeyF2, kCmdF2);
    w.refuse_bound = c.refuse_bound;
    // Three outcomes are checked: the command returned, the topics the help procedure got, and
    // whether the event reached the window.
    EXPECT_EQ(w.Dispatch(c.event), c.want) << c.what;
    EXPECT_EQ(shown, c.help_shown ? std::vector<int>{*c.help_shown} : std::vector<int>{}) << c.what;
    EXPECT_EQ(w.seen.size(), c.window_sees ? 1u : 0u) << c.what;
  }
}

// Keys a, F1, Enter, b: the first Process reads a (window goes on), then F1 (no help procedure, so
// it ends with kCmdHelp). The second reads Enter, which the window ends with; b stays queued and
// F1 never reaches the window.
TEST(Modal, RunModalRefreshesBeforeEveryWaitAndEndsOnACommand) {
  HeadlessTerminal term;
  Console con{term};
  Probe w{con};
  term.Keys({KeyOfChar('a'), kKeyF1, kKeyEnter, KeyOfChar('b')});
  w.Process();
  EXPECT_EQ(w.LastCommand(), kCmdHelp) << "F1 without a help procedure";
  EXPECT_EQ(w.refreshes, 2);
  EXPECT_EQ(term.frames.size(), 2u);
  w.Process();
  EXPECT_EQ(w.LastCommand(), kCmdSelect);
  EXPECT_EQ(term.Pending(), 1u) << "the loop ends at the command, the rest waits";
  EXPECT_EQ(w.seen.size(), 2u);
}

TEST(Modal, AWindowThatCannotRunEndsWithoutWaiting) {
  HeadlessTerminal term;
  Console con{term};
  Probe w{con};
  w.cannot_run = true;
  term.Key(kKeyEnter);
  EXPECT_EQ(RunModal(w), kCmdError);
  EXPECT_EQ(w.LastCommand(), kCmdError);
  EXPECT_EQ(w.ErrorCode(), 42);
  EXPECT_EQ(w.refreshes, 0);
  EXPECT_EQ(term.Pending(), 1u);
}

}  // namespace
}  // namespace qnt
