/*
 * Builds the module menu and keeps its setup items showing live values. BuildModuleMenu creates
 * the main box and attaches each submenu to the item code that opens it. ItemValueText writes
 * values into the padded item texts at fixed positions. UpdateGapItems enables only the gap
 * correction items that fit the driver's grid of lines and ticket rows.
 */
#include "slips/module_menu.h"

#include "kit/text/pad.h"
#include "slips/module_lines.h"
#include "slips/setup_actions.h"

namespace qnt {
namespace {

// Right-aligns `value` in `width` characters.
std::string RightAligned(long value, size_t width) {
  return PadLeft(std::to_string(value), width);
}

// Overwrites the characters of `text` from position `pos` (from 1) with `value`.
void PutAt(std::string& text, size_t pos, const std::string& value) {
  // Positions count from 1, and the value must lie wholly inside the text, otherwise the text is
  // left unchanged. For example, a 40-character text with "LPT1" at 37 fills indices 36..39.
  if (pos < 1 || pos - 1 + value.size() > text.size()) return;
  text.replace(pos - 1, value.size(), value);
}

}  // namespace

std::unique_ptr<Menu> BuildModuleMenu(Console& con, const ColorSet& colors) {
  auto menu = std::make_unique<Menu>(con, Rect{22, 4, 57, 10}, colors);
  MenuBox& top = menu->Top();
  top.AddItem("Transfer Ticket File to Bet Slips", 1, kItemTransfer,
              "Select one file with tickets and print Bet Slips");
  top.AddItem("Modify Ticket File", 2, kItemModify,
              "Edit file with tickets (change Dates, Auto flag, numbers...)");
  top.AddItem("Remove Files from disk", 3, kItemRemove,
              "Erase files no longer needed, clean up your QUINTRA subdirectories");

  // Attached to kItemRemove, so choosing that item opens this box.
  MenuBox& remove = menu->AddSubMenu(kItemRemove, Rect{46, 8, 59, 11});
  remove.AddItem("Lotto Files", 1, kItemEraseLotto,
                 "Erase files with Lotto Winning Numbers - be careful !");
  remove.AddItem("Ticket Files", 2, kItemEraseTickets, "Erase files with Lotto tickets ");
  remove.AddItem("Wheel Files", 3, kItemEraseWheels,
                 "Erase files with Wheeling Tables (make backup first !)");
  remove.AddItem("Driver Files", 4, kItemEraseDrivers,
                 "Erase files with drivers for Bet Slip printing");

  top.AddItem("Printer Test for Bet Slip printing", 4, kItemAlignTest,
              "Load plain paper or Bet Slips for Printer Alignment Test");
  top.AddItem("Bet Slip Printing Setup ", 5, kItemSetup,
              "Printer port, spacing, margin, number of Bet Slips . .");

  MenuBox& setup = menu->AddSubMenu(kItemSetup, Rect{26, 10, 70, 16});
  setup.AddItem("Printer port        ", 1, kItemPort,
                "Choose between printer ports from LPT1 to LPT3");
  setup.AddItem("Select printer", 2, kItemGroup,
                "Select appropriate group of printers to match your printer");
  setup.AddItem("Margin, left/right", 3, kItemMargin,
                "Set margin to move printing of Bet Slips more to the center of platen");
  setup.AddItem("Bet Slips loaded:", 4, kItemSlips,
                "Print one Bet Slip at the time or two of them");
  setup.AddItem("Tickets printed vertically:      ", 5, kItemRows,
                "e.i. Adjust if you have printing problem with a bottom ticket.");
  setup.AddItem("Line on a ticket adjustment", 6, kItemLineGap,
                "Adjust space between lines on a single ticket from a Bet Slip");

  MenuBox& lineGap = menu->AddSubMenu(kItemLineGap, Rect{54, 13, 75, 21});
  for (int n = 1; n <= 9; ++n)
    lineGap.AddItem(
        std::to_string(n) + " - lines " + std::to_string(n) + "-" + std::to_string(n + 1), n,
        kItemFirstLineCorr - 1 + n);

  setup.AddItem("Space between tickets adjusted", 7, kItemTicketGap,
                "Place plus/minus correction between tickets on a Bet Slip");

  MenuBox& ticketGap = menu->AddSubMenu(kItemTicketGap, Rect{54, 17, 75, 21});
  // The codes run from 24 for n 1 to 28 for n 5, so codes 24..28 match
  // kItemFirstTicketCorr..kItemLastTicketCorr.
  for (int n = 1; n <= 5; ++n)
    ticketGap.AddItem(
        std::to_string(n) + " - ticket " + std::to_string(n) + "-" + std::to_string(n + 1), n,
        kItemFirstTicketCorr - 1 + n);

  top.AddItem("Drivers for Bet Slip Printing", 6, kItemDrivers, "Load another ROVOZUZaveru Driver");
  top.AddItem("Quit", 7, kItemQuit, "ROVOZUZaveru session is finished");

  top.AddHeader(" ROVOZUZaveru ver. 3.00 ", kHeaderTopCenter);
  top.AddHeader(" F1 Help ", kHeaderBottomLeft);
  setup.AddHeader(" Setup ", kHeaderTopCenter);
  lineGap.AddHeader(" Line Gap ", kHeaderTopCenter);
  lineGap.AddHeader("correction", kHeaderBottomCenter);
  ticketGap.AddHeader(" Ticket Gap ", kHeaderTopCenter);
  ticketGap.AddHeader("correction", kHeaderBottomCenter);
  return menu;
}

void ItemValueText(std::string& text, int code, const SuiteDef& def, const SlipDriver& d) {
  switch (code) {
    case kItemPort:
      PutAt(text, 37, PortName(def.PrinterPort));
      break;
    case kItemGroup:
      PutAt(text, 18, GroupNameText(d.PrinterGroup));
      break;
    case kItemMargin:
      PutAt(text, 37, RightAligned(d.Margin, 4));
      break;
    case kItemSlips:
      PutAt(text, 40, def.OneSlipLoaded ? "1" : "2");
      break;
    case kItemRows:
      PutAt(text, 39, RightAligned(d.RowsUsed, 2));
      break;
    default:
      // GapCorrection supplies the correction of codes it knows; when it returns null, the text
      // stays as it is. A zero correction shows as four blanks.
      if (const int8_t* corr = GapCorrection(d, code))
        PutAt(text, 18, *corr == 0 ? std::string(4, ' ') : RightAligned(*corr, 4));
      break;
  }
}

void UpdateGapItems(Menu& menu, SlipDriver& d) {
  // Writes back into the driver, so a RowsUsed of 0 is replaced by the full TicketRows.
  if (d.RowsUsed == 0) d.RowsUsed = d.TicketRows;
  // Everything is enabled first, so items disabled for an earlier grid come back after a change.
  for (int code = kItemFirstLineCorr; code <= kItemLastTicketCorr; ++code) menu.EnableItem(code);
  // Line gap item n has code 14 + n, so with LinesPerTicket 6, codes 20..23 (items 6..9) are
  // disabled, leaving the five gaps between six lines. The check against 15 stops a small
  // LinesPerTicket from reaching codes below the gap items.
  for (int code = d.LinesPerTicket + 14; code <= kItemLastLineCorr; ++code)
    if (code >= kItemFirstLineCorr) menu.DisableItem(code);
  // Ticket gap item n has code 23 + n. With TicketRows 5 only code 28 is disabled; with 6 or more,
  // none is.
  for (int code = d.TicketRows + 23; code <= kItemLastTicketCorr; ++code)
    if (code >= kItemFirstTicketCorr) menu.DisableItem(code);
}

}  // namespace qnt
