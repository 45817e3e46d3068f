#pragma once
// QNTMENU, the suite's shell: start-up, the main menu loop and the dispatch of the chosen
// item. Before every pass it re-reads QNT.DEF and the current lotto's header (a module may
// have changed both), redraws the logo and the status line, and runs the main menu,
// which keeps its highlighted place from pass to pass. Modules are started through the
// module runner; the screen frame, help and report items are the methods marked below.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/help.h"
#include "common/message_window.h"
#include "common/report_file.h"
#include "common/suite.h"
#include "kit/menu.h"
#include "shell/module_runner.h"

namespace qnt {

struct ShellOptions {
  ModuleRunner run_module;      // empty: DefaultModuleRunner
  std::ostream* out = nullptr;  // the program's standard output; nullptr: std::cout
  // Advice for the user beyond the screens (how to mend the suite's module link), each
  // line once, for standard error after the terminal is given back; nullptr: none kept.
  std::vector<std::string>* notes = nullptr;
};

// The text attribute of the shell's screen: yellow on blue.
inline constexpr uint8_t kShellTextAttr = 0x1E;

class Shell {
 public:
  Shell(Platform& os, Terminal& term, ShellOptions options = {});
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The whole program: start-up, the menu loop, the end. Returns the exit code.
  int Run();

  // The menu's help-line procedure: the text centred in 80 columns on row 25 in yellow on
  // grey (black on grey on monochrome screens); 80 blanks for "".
  void ShowHelpLine(const std::string& text);

  Suite& suite() { return suite_; }
  Console& console() { return con_; }
  Menu* menu() { return menu_.get(); }

  // ---- Screen frame (shell_frame.cpp) ----
  void DrawLogo();
  void DrawStatusLine();
  // ---- Help (shell_frame.cpp) ----
  // Sets up the help window; false when the help file cannot be used (it has then told the
  // user why), and the program ends with exit code 1.
  bool InitHelp();
  // The menu's help procedure: shows a help topic (0 shows nothing).
  void HelpRequest(int topic);
  // Disposes of the help window at the end of the run.
  void DoneHelp();
  // ---- Report file (shell_reports.cpp) ----
  // Shows the text file on the screen or sends it to the printer.
  void ShowOrPrintTextFile(const std::string& name, bool toPrinter);
  // Copies the report file to a file the user names.
  void CopyReportFile(const std::string& name);

 private:
  void Dispatch(int code);
  void RunModule(int code);
  // For a module file that is missing: when it is a link whose program has gone (a moved
  // build, a removed install), the command that starts the same program beside the shell
  // instead; "" when there is none, or when the file is not there at all. Each case leaves a
  // note how to mend the suite.
  std::string ModuleInstead(const char* file, const char* program);
  void Note(const std::string& line);
  void ClearScreen();

  Console con_;
  Suite suite_;
  MessageWindow message_;
  ShellOptions options_;
  std::unique_ptr<Menu> menu_;
  bool quit_ = false;
  bool lost_image_ = false;  // a module run could not bring the image back
  // The report services; they keep the copy target name for the whole run.
  ReportFiles reports_{suite_, con_, {}, "", false};
  bool end_program_ = false;    // Alt-X in the report viewer: the program ends (exit code 0)
  std::unique_ptr<Help> help_;  // the help window over QNT.HLP, from InitHelp to DoneHelp
};

// QNTMENU's main procedure on a suite directory and a terminal.
int RunQntMenu(Platform& os, Terminal& term, ShellOptions options = {});

}  // namespace qnt
