#pragma once
// How an event travels from the terminal to a window and back. Every window the user works
// in (menu, pick list, directory list, dialog box, entry screen, memo editor, file browser,
// help window, message window, the browser's line prompt, the wait for a key) is a Modal: it
// answers one event at a time (HandleEvent: a command that ends it, or kCmdNone) and brings
// its part of the screen up to date (Refresh). RunModal is the kit's one modal loop over them:
//
//   BeginModal (false: the window cannot run, LastCommand() is kCmdError)
//   loop: Refresh, wait for the console's next event, Dispatch it; a command other than
//         kCmdNone ends the loop and becomes LastCommand().
//
// Dispatch applies the rules every window shares, in this order, and hands the window only
// what is left:
//   1. Help: F1, or both mouse buttons while the mouse is on, calls the help procedure with
//      the help topic (nothing for topic 0) and the loop goes on; without a help procedure
//      the loop ends with kCmdHelp. A window that gives these a meaning of its own turns
//      the rule off (SetHelpRule(false)) and gets them like any other event.
//   2. A bound key (BindKey) ends the loop with its command, once the window accepts it
//      (AcceptBound: an entry screen first checks its fields).
//   3. A mouse event while the mouse is off (SetMouse, and the terminal has one) is dropped.
//   4. Everything else goes to HandleEvent.
//
// So F1, the mouse and bound keys change in this one place, and a test can drive a window
// one event at a time: w.Dispatch(e); w.Refresh(); then look at the screen.
#include <cstdint>
#include <functional>
#include <map>

#include "kit/commands.h"
#include "kit/terminal.h"

namespace qnt {

// The help procedure a program installs: (topic) shows that topic.
using HelpProc = std::function<void(int topic)>;

class Modal {
 public:
  explicit Modal(Console& events) : events_(events) {}
  virtual ~Modal() = default;
  Modal(const Modal&) = delete;
  Modal& operator=(const Modal&) = delete;

  void SetHelpTopic(int topic) { help_topic_ = topic; }
  int HelpTopic() const { return help_topic_; }
  void SetHelpProc(HelpProc p) { help_ = std::move(p); }
  void SetMouse(bool on) { mouse_ = on; }
  // The mouse is on and the terminal has one.
  bool MouseOn() const { return mouse_ && events_.HasMouse(); }
  // A key that ends the loop with the program's own command.
  void BindKey(uint16_t key, Command command) { bindings_[key] = command; }

  // Runs the modal loop (RunModal); LastCommand() then tells how it ended.
  void Process();
  Command LastCommand() const { return last_command_; }
  // After kCmdError: a DOS error number, or the number of the window's KitError.
  int ErrorCode() const { return error_code_; }

  // One event through the rules above: the command that ends the loop, or kCmdNone.
  Command Dispatch(const Event& e);
  // The window's own answer to an event the rules left to it.
  virtual Command HandleEvent(const Event& e) = 0;
  // Brings the window on the screen up to date with its state.
  virtual void Refresh() = 0;

 protected:
  // Before the first event. False when the loop cannot run; SetError has said why.
  virtual bool BeginModal() { return true; }
  // A bound key's command before it ends the loop; kCmdNone keeps the loop going.
  virtual Command AcceptBound(Command c) { return c; }
  // Ends with kCmdError and `code` (a DOS error or a KitError's number) as ErrorCode().
  void SetError(int code) {
    error_code_ = code;
    last_command_ = kCmdError;
  }
  void SetLastCommand(Command c) { last_command_ = c; }
  // Whether F1 and both mouse buttons ask for help (rule 1); on by default.
  void SetHelpRule(bool on) { help_rule_ = on; }
  Console& Events() { return events_; }

  int error_code_ = 0;

 private:
  friend Command RunModal(Modal& m);

  Console& events_;
  HelpProc help_;
  int help_topic_ = 0;
  bool mouse_ = false;
  bool help_rule_ = true;
  std::map<uint16_t, Command> bindings_;
  Command last_command_ = kCmdNone;
};

// The kit's one modal loop (see above); also leaves the command in m.LastCommand().
Command RunModal(Modal& m);

}  // namespace qnt
