#pragma once
// The programs' help: the help file QNT.HLP and the help window over it, built once at
// start-up and kept for the whole run (the file stays open, read only, until the end).
// Every window of a program gets HelpProc() as its help procedure, so that F1 shows that
// window's topic; topic 0 shows nothing. Dialog boxes get no help procedure.
//
//   Help help(suite, console);
//   if (!InitHelp(help)) return 1;          // the user has been told why
//   menu.SetHelpProc(help.Proc());          // or HelpRequest(help, topic)
#include <memory>
#include <string>

#include "common/help_file.h"
#include "common/help_window.h"
#include "common/suite.h"

namespace qnt {

inline constexpr char kHelpFileName[] = "QNT.HLP";

class Help {
 public:
  Help(Suite& s, Console& con) : s_(s), con_(con), file_(s.os) {}

  // Opens QNT.HLP and builds the help window: 0, or the error code (a HelpError, a DOS
  // error of the header read, or the window's construction error).
  int Init();
  // Shows topic t (0 = the topic index) until the user leaves the help window.
  void ShowTopic(int topic);
  // The help procedure of the program's windows: topic 0 does nothing.
  void Request(int topic);
  HelpProc Proc() {
    return [this](int topic) { Request(topic); };
  }
  bool Ready() const { return window_ != nullptr; }
  HelpWindow* window() { return window_.get(); }
  HelpFile& File() { return file_; }
  Suite& suite() { return s_; }

 private:
  Suite& s_;
  Console& con_;
  HelpFile file_;
  std::unique_ptr<HelpWindow> window_;
};

// The message InitHelp shows for an error code of the help set-up.
std::string HelpInitMessage(int code);

// Builds the help window. On failure it shows one of the four set-up messages through
// MessagePrompt and yields false; the program then ends with exit code 1.
bool InitHelp(Help& h);
// The help procedure: topic 0 does nothing, any other shows that topic.
void HelpRequest(Help& h, int topic);
// Selects the topic, runs the help window until the user leaves it, and erases it.
void ShowHelpTopic(Help& h, int topic);

}  // namespace qnt
