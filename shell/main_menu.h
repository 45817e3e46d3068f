#pragma once
// The shell's main menu tree: the main box with the suite's eight items, the
// "Miscellaneous" box (Lotto Group Form) and the "Last Report" box (screen, hard and disk
// copy), with their rows, codes and help lines. Items 7 and 13 open the two boxes.
#include <memory>

#include "kit/menu.h"

namespace qnt {

enum MainMenuCode : int {
  kCodeWinningNumbers = 1,
  kCodeReports = 2,
  kCodeTickets = 3,
  kCodeDazizEdez = 4,
  kCodeBetSlips = 5,
  kCodeQuit = 6,
  kCodeMiscellaneous = 7,
  kCodeGroupForm = 8,
  kCodeReportHardCopy = 10,
  kCodeReportScreenCopy = 11,
  kCodeReportDiskCopy = 12,
  kCodeLastReport = 13,
};

// Builds the whole tree in the colour set; the caller checks InitError().
std::unique_ptr<Menu> BuildMainMenu(Console& con, const ColorSet& colors);

}  // namespace qnt
