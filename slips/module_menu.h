#pragma once
// The module menu of qnt05: its five boxes (main, remove, setup, line gap, ticket gap) with
// their items, codes, rows, help lines and frame headers; the live values that the setup
// items show; and the enabling of the gap correction items by the driver's grid.
#include <memory>
#include <string>

#include "common/suite_def.h"
#include "kit/menu.h"
#include "slips/slip_driver.h"

namespace qnt {

// Item codes of the module menu.
enum ModuleItemCode : int {
  kItemTransfer = 1,   // print a ticket file onto bet slips
  kItemModify = 2,     // modify a ticket file
  kItemRemove = 3,     // opens the remove box
  kItemAlignTest = 4,  // printer alignment test
  kItemSetup = 5,      // opens the setup box
  kItemDrivers = 6,    // load another driver
  kItemQuit = 7,
  kItemPort = 8,
  kItemGroup = 9,
  kItemMargin = 10,
  kItemSlips = 11,
  kItemRows = 12,
  kItemLineGap = 13,    // opens the line gap box
  kItemTicketGap = 14,  // opens the ticket gap box
  kItemFirstLineCorr = 15,
  kItemLastLineCorr = 23,
  kItemFirstTicketCorr = 24,
  kItemLastTicketCorr = 28,
  kItemEraseLotto = 29,
  kItemEraseTickets = 30,
  kItemEraseWheels = 31,
  kItemEraseDrivers = 32,
};

// Help topic of the module menu.
inline constexpr int kModuleMenuHelpTopic = 6;

// Builds the menu with every box, item and frame header; the caller checks InitError().
std::unique_ptr<Menu> BuildModuleMenu(Console& con, const ColorSet& colors);

// The menu's item-text procedure: writes the current value of a setup or correction item
// into its padded text (positions from 1): 8 port name at 37..40, 9 group name at 18..42,
// 10 margin right-aligned at 37..40, 11 "1"/"2" at 40, 12 rows right-aligned at 39..40,
// 15..28 the signed correction right-aligned at 18..21 (blank when 0). Other codes and
// texts too short for the value stay as they are.
void ItemValueText(std::string& text, int code, const SuiteDef& def, const SlipDriver& d);

// RowsUsed 0 becomes TicketRows; then line gap item n is enabled only while
// n < LinesPerTicket and ticket gap item n only while n < TicketRows.
void UpdateGapItems(Menu& menu, SlipDriver& d);

}  // namespace qnt
