#pragma once
// qnt05, the bet-slip printing module: start-up (settings, driver, help, menu, logo), the
// loop over the module menu with the dispatch of its items, the setup and correction
// actions, and the end with the offers to save QNT.DEF and the driver. The whole program
// runs on a given platform (its current directory is the suite directory) and terminal,
// so tests run it in-process with scripted keys.
#include <memory>
#include <string>

#include "common/help.h"
#include "common/message_window.h"
#include "common/suite.h"
#include "kit/menu.h"
#include "kit/terminal.h"
#include "slips/print_engine.h"
#include "slips/slip_driver.h"
#include "tickets/ticket_file.h"

namespace qnt {

// Runs qnt05 to its end. Exit code 0, also when no usable printer driver exists; 1 when
// the help window (QNT.HLP) or the module menu cannot be built; 128 + the signal's number
// when the program had to stop (129 for a lost terminal or SIGHUP, 143 for SIGTERM, 130
// for Ctrl-C), having saved nothing the user had not confirmed.
int RunQnt05(Platform& os, Terminal& term);

// The running module: the suite state, the one driver in memory, the ticket header buffer
// and the module menu, which live from start-up to the end of the run. Settings change only
// in memory; they reach QNT.DEF and the driver file through the saves at the end (and the
// driver save before another driver is loaded).
class Qnt05 {
 public:
  Qnt05(Platform& os, Terminal& term);
  Qnt05(const Qnt05&) = delete;
  Qnt05& operator=(const Qnt05&) = delete;

  int Run();

 private:
  // Start-up steps 5 to 8: builds, fills and draws the menu. The kit's error code, 0 when
  // the menu is ready.
  int BuildMenu();
  void Dispatch(int code);
  // The end: offers the saves (none after a stop), removes the menu and clears the
  // screen. The exit code.
  int Finish();
  // Clears the screen, shows it, and gives back the exit code (the stop's, after a stop).
  int Leave(int exitCode);

  // Item 1: choose a ticket file that fits the driver, read its header and print it.
  void TransferTicketFile();
  // Item 4: the alignment test, after the question whether the printer is loaded.
  void AlignmentTest();
  // F3 at the alignment test's question: the test as it will be printed, nothing sent.
  Command PreviewAlignmentTest();
  // Item 6: offer to save a changed driver, let the user pick another one and load it.
  void ChangeDriver();
  // Items 8..12: after " Change the setting  y/N " answered "Y", steps the setting.
  void SetupAction(int code);
  // Items 15..28: "+" or "-" changes the line or ticket gap correction.
  void CorrectionAction(int code);

  // ---- Extension points for the ticket-file work; each does nothing until its part is
  // ---- built, and shows nothing in the meantime.
  // Item 1's selection list: the ticket files of "T\" whose numbers fit the driver
  // (NumbersPerTicket, HighestNumber); the chosen bare name, "" when none was chosen.
  std::string SelectTicketFile();
  // Item 1's print job for the ticket file at `path` (header already in ticket_header_).
  void PrintTicketFile(const std::string& path);
  // Item 2: edit a ticket file of the current lotto through its text form.
  void ModifyTicketFile();
  // Item 6's driver list ("R\", every file, "LOAD NEW DRIVER, ESC"): the picked file name,
  // "" on Esc.
  std::string PickDriverFile();
  // Items 29..32: the erase list on the directory of file kind 1..4.
  void EraseFiles(int kind);

  void ShowDriverLine();
  void ShowSetupLine();
  void ShowHelpLine(const std::string& text);

  Console con_;
  Suite suite_;
  MessageWindow messages_;
  SlipDriver driver_{};
  TicketHeader ticket_header_{};
  Help help_;
  PrintEngine engine_;
  std::unique_ptr<Menu> menu_;
  bool quit_ = false;
  // The load dialog of the print job could not be built: the program ends with exit code 1.
  bool load_dialog_failed_ = false;
  // "Keep as a Text File" of the ticket form, kept from one modification to the next.
  bool keep_as_text_ = false;
};

}  // namespace qnt
