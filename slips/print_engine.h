#pragma once
// The bet-slip print engine: turns the tickets of one load (one bet slip, or two side by
// side) into the printer's bytes. A load is printed ticket row by ticket row; every printed
// line of a ticket row is one 8-dot graphics line of exactly 480 dot columns that crosses
// both bet slips: GraphicsStart, Margin blank columns, the left bet slip's cells, a blank
// filler, the right bet slip's cells, Margin blank columns, ESC "3" n and a line end.
//
// Use (one PrintEngine per program, it holds the program's slip image):
//   PrintEngine engine(suite, driver);           // references stay valid for its lifetime
//   engine.wait_key = [&] { ...read one key... }; // for the printer problem message
//   per load:  engine.BuildCells(); engine.FillSlipImage(false);
//              engine.MarkTickets(tickets of the load);
//              engine.PrintLoad(driver.RowsUsed);
//   menu item 4: caption = engine.PrintAlignmentTest();   // the program shows the caption
//
// The engine reads the driver and the settings (PrinterPort, FormFeed, OneSlipLoaded) at the
// moment it prints, so changes made in the setup menu take effect at the next load. It
// refuses to print with a driver that breaks the driver rules, so it never sends a line
// other than 480 dot columns and never indexes outside its image.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/suite.h"
#include "slips/slip_driver.h"
#include "tickets/ticket_file.h"

namespace qnt {

// One position of the slip image: the dot columns printed for it (at most 15 bytes; a
// longer cell is cut to its first 15 bytes when stored).
struct SlipCell {
  uint8_t len = 0;
  char dots[15] = {};

  std::string_view view() const { return {dots, len}; }
  void Set(std::string_view cell);
};

// The cells of one load: rows 1..30 are the tickets of the load in file order, columns
// 1..90 the lotto numbers, column 0 a position that never carries a mark. Row 0 is unused.
struct SlipImage {
  static constexpr int kRows = 31;
  static constexpr int kColumns = 91;
  SlipCell cells[kRows][kColumns];
};

// The cell with n > 0 blank dot columns appended, or with its first -n columns removed
// (all of them when -n exceeds its width); n = 0 leaves it.
std::string AdjustCell(std::string_view cell, int n);

// ESC "3" n (n taken modulo 256): line spacing n/216 inch.
std::string SpacingSequence(int n);

// The caption of the alignment test: "LPT" + port, " TEST FOR ", the driver's Description,
// a line feed and a line end (13, 10).
std::string AlignmentCaption(const SuiteDef& def, const SlipDriver& d);

class PrintEngine {
 public:
  // `suite` and `driver` are read whenever the engine works; both must outlive it.
  PrintEngine(Suite& suite, const SlipDriver& driver);

  // Waits for one key press without a prompt (after " Printer problem "). The program sets
  // it to read a key from its console; unset, nothing is waited for.
  std::function<void()> wait_key;

  // BlankCell := CellWidth bytes 0; MarkCell := MarkLead bytes 0, MarkDots copies of
  // MarkPattern, MarkTrail bytes 0. Both are cut to 79 bytes.
  void BuildCells();
  // Rows 1..30: column 0 BlankCell, columns 1..90 MarkCell when `marked`, else BlankCell.
  void FillSlipImage(bool marked);
  // Ticket t (1..30) of `tickets` marks its first NumbersPerTicket numbers in image row t;
  // 0 (an empty place) and numbers above 90 mark nothing; tickets beyond 30 are ignored.
  void MarkTickets(std::span<const TicketRecord> tickets);

  // The bytes of one load from the image, `rows` ticket rows a bet slip (0 is read as
  // TicketRows): every graphics line, the spacing sequences and line ends, the form feed
  // when FormFeed is set and the printer group's JobEnd. Empty when the driver breaks a
  // rule or `rows` does not fit the image (see LoadRefusal).
  std::string LoadBytes(int rows) const;
  // What PrintLoad sends for the image as it stands: BuildCells, then LoadBytes(rows). The
  // preview of a load reads these bytes.
  std::string BytesToSend(int rows);
  // Why a load of `rows` ticket rows cannot be printed with the current driver ("" = it can).
  std::string LoadRefusal(int rows) const;

  // Shows " Printer problem " (after a low beep) and waits for one more key when
  // `printerError` is nonzero (the port could not be opened or written); true then. When the
  // port's target said why (Platform::TakePrinterMessage), the message reads
  // " Printer problem: " + why + " ".
  bool PrinterProblem(int printerError);

  // Prints one load (BuildCells, then the load's bytes to the port of PrinterPort). A
  // refused driver is reported and nothing is sent; a port that cannot be opened, a write
  // or a close that fails is a printer problem. True when the whole load was sent.
  bool PrintLoad(int rows);

  // The bytes of the alignment test as PrintAlignmentTest sends them (its preview reads
  // them); the image is left filled as the test fills it.
  std::string AlignmentTestBytes();

  // The test print of menu item 4: every position of every ticket of a load marked (Layout
  // entries 0 stay empty), printed with RowsUsed. Returns the caption for the screen.
  std::string PrintAlignmentTest();

  const std::string& BlankCell() const { return blank_; }
  const std::string& MarkCell() const { return mark_; }
  const SlipImage& Image() const { return image_; }

 private:
  Suite& suite_;
  const SlipDriver& driver_;
  std::string blank_;
  std::string mark_;
  SlipImage image_;
};

}  // namespace qnt
