/*
 * Builds the shell's main menu tree. It holds a top box of eight items, each with a number, a code
 * and a text, and two submenus tied to the Miscellaneous and Last Report codes. The caller
 * receives ownership of the menu.
 */
#include "shell/main_menu.h"

namespace qnt {

std::unique_ptr<Menu> BuildMainMenu(Console& con, const ColorSet& colors) {
  // The second and fourth values span as many rows as the box has items: 6 to 13 for the eight
  // here, 13 to 13 for the one in Miscellaneous, and 14 to 16 for the three of Last Report.
  auto menu = std::make_unique<Menu>(con, Rect{30, 6, 51, 13}, colors);
  MenuBox& top = menu->Top();
  top.AddItem("Winning Numbers", 1, kCodeWinningNumbers,
              "Enter Winning Numbers, Load Another Lotto, Repeating, Defaults");
  top.AddItem("Reports, Hot/Cold", 2, kCodeReports,
              "Hot/Cold, Skipping, Wait-For-Hit, Popularity, Position Drawn");
  top.AddItem("Tickets and Wheeling", 3, kCodeTickets, "Enter and Check Tickets, Wheeling Tables");
  top.AddItem("QUINTRA DazizEdez", 4, kCodeDazizEdez,
              "QUINTRA DazizEdez . . fast selection of tickets to play");
  top.AddItem("Bet Slip Printing", 5, kCodeBetSlips,
              "Print 2 Bet Slips with free ROVOZUZaveru modul (sold separately) ");
  top.AddItem("Miscellaneous", 6, kCodeMiscellaneous, "Utilities, printout of a Lotto Group Form");
  top.AddItem("Last Report", 7, kCodeLastReport, "The last report is in text file QUINTRA.REP");
  top.AddItem("Quit to DOS", 8, kCodeQuit, "Return to DOS right now");
  top.AddHeader(" Main Menu ", kHeaderTopCenter);
  top.AddHeader(" F1 Help ", kHeaderBottomLeft);

  // The submenu is keyed by the same code as the Miscellaneous item above, which is what links the
  // box to that item.
  MenuBox& misc = menu->AddSubMenu(kCodeMiscellaneous, Rect{47, 13, 67, 13});
  misc.AddItem("Lotto Group Form  ", 1, kCodeGroupForm,
               "Print on the printer the form used for a Group Playing  (GroupFRM.TXT)");
  misc.AddHeader(" Hard Copy of: ", kHeaderTopCenter);

  MenuBox& report = menu->AddSubMenu(kCodeLastReport, Rect{47, 14, 67, 16});
  report.AddItem("Screen Copy", 1, kCodeReportScreenCopy, "Have a look at the last report");
  report.AddItem("Hard Copy", 2, kCodeReportHardCopy, "Send the last report to printer");
  report.AddItem("Disk Copy", 3, kCodeReportDiskCopy, "Copy the last report to another file");
  report.AddHeader("QUINTRA.REP", kHeaderTopCenter);
  return menu;
}

}  // namespace qnt
