#pragma once
// The one reader of the printer stream: the bytes the programs send to a printer port, read
// back into what an 8-pin dot-matrix printer puts on its paper. The slip preview draws from
// it, and the page targets of the printer ports (PDF files, CUPS queues) print from it.
//
// The printer is modelled in its 60-dots-an-inch graphics mode: a dot column is 1/60 inch
// wide, the pins of a column are 1/72 inch apart (the top pin is the byte's bit 7), ESC "3" n
// sets the line advance to n/216 inch, CR returns to the left end of the line, LF advances
// the paper, FF moves to the top of the next page. Graphics start with ESC "*" 0, ESC "K" or
// ESC "Y" followed by the column count (low byte first); ESC "S", whose line carries no
// count, takes the 480 columns of a printed line. ESC "@" and ESC "c1" (the printers' resets,
// sent at the end of a load) restore the advance of 1/6 inch. Other bytes are text: a
// character (code page 437) 1/10 inch wide, HT to the next stop of eight characters, and a
// line that reaches the end of the 8-inch platen goes on at the start of the next one.
//
//   PrintedPaper paper = ReadPrinterStream(bytes);            // continuous 11-inch forms
//   for (std::string_view load : SplitLoads(bytes)) ...        // one load at a time
//   ReadPrinterStream(load, {.pageLength = sheetHeight});      // loose sheets of paper
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

// Across the paper positions are dot columns of 1/60 inch; down, units of 1/216 inch.
inline constexpr int kColumnsPerInch = 60;
inline constexpr int kUnitsPerInch = 216;
// The distance of two pins of a column, 1/216 inch, and the pins of a column.
inline constexpr int kPinPitch = 3;
inline constexpr int kPins = 8;
// The dot columns of a printed line (8 inches).
inline constexpr int kLineColumns = 480;
// The dot columns a text character takes (10 characters an inch).
inline constexpr int kCharColumns = 6;
// The line advance after a reset, 1/6 inch.
inline constexpr int kDefaultAdvance = 36;
// A continuous form of 11 inches, the dot-matrix printers' page.
inline constexpr int kFormLength = 11 * kUnitsPerInch;

// One dot on the paper: its page (from 0), its dot column (0 = the left end of the line) and
// the top of its pin's print, 1/216 inch below the top of the page.
struct PaperDot {
  int page;
  int column;
  int y;
};

// One text character: its page, the dot column of its left edge, the top of its line and
// its code page 437 byte.
struct PaperChar {
  int page;
  int column;
  int y;
  uint8_t code;
};

// One graphics line as it was started: its page, top, first column and column count.
struct PaperGraphicsLine {
  int page;
  int top;
  int column;
  int columns;
};

// What one stream puts on the paper.
struct PrintedPaper {
  std::vector<PaperDot> dots;
  std::vector<PaperChar> text;
  std::vector<PaperGraphicsLine> lines;  // in the order printed
  int pages = 1;                      // pages up to the last one that holds anything (at least one)
  std::vector<std::string> problems;  // what could not be followed (unknown escapes...)
};

struct PaperOptions {
  // The length of a page, 1/216 inch: a form feed starts the next page, and so does a line
  // feed after which a line (8 pins) would not fit above the foot of the page.
  int pageLength = kFormLength;
};

// Reads a whole stream onto one paper, from the top of its first page, in the state of a
// printer just switched on.
PrintedPaper ReadPrinterStream(std::string_view bytes, const PaperOptions& options = {});

// The loads of a stream: each one ends after a reset sequence (ESC "@", ESC "c1"), the last
// one at the end of the bytes. Graphics data is skipped as the printer skips it, so dot
// columns that look like a reset end nothing. No empty load is made.
std::vector<std::string_view> SplitLoads(std::string_view bytes);

}  // namespace qnt
