#pragma once
// SlipDriver, the 340-byte printer driver record that describes one kind of bet slip, and
// the constant table of printer groups whose escape sequences open and end the printing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/fixed_fields.h"

namespace qnt {

struct SlipDriver {
  PString<30> Description;
  uint8_t Layout[15][15];  // [line k-1][position l-1]: lotto number, 0 = no mark
  int8_t TicketGapCorr[15];
  int8_t LineGapCorr[15];
  int8_t ColumnCorr[15];
  uint8_t MarkLead;
  uint8_t MarkDots;
  uint8_t MarkTrail;
  uint8_t HighestNumber;
  uint8_t NumbersPerTicket;
  uint8_t Reserved1;
  uint8_t LineSpacing;
  uint8_t TicketSpacing;
  uint8_t Margin;
  uint8_t TicketRows;
  uint8_t TicketsAcross;
  uint8_t LinesPerTicket;
  uint8_t PositionsPerLine;
  uint8_t CellWidth;
  uint8_t MarkPattern;
  uint8_t Reserved2[2];
  uint8_t RowsUsed;
  uint8_t PrinterGroup;
  uint8_t Reserved3[20];
};
static_assert(sizeof(SlipDriver) == 340);
static_assert(offsetof(SlipDriver, Layout) == 31);
static_assert(offsetof(SlipDriver, TicketGapCorr) == 256);
static_assert(offsetof(SlipDriver, LineGapCorr) == 271);
static_assert(offsetof(SlipDriver, ColumnCorr) == 286);
static_assert(offsetof(SlipDriver, MarkLead) == 301);
static_assert(offsetof(SlipDriver, HighestNumber) == 304);
static_assert(offsetof(SlipDriver, LineSpacing) == 307);
static_assert(offsetof(SlipDriver, Margin) == 309);
static_assert(offsetof(SlipDriver, TicketRows) == 310);
static_assert(offsetof(SlipDriver, CellWidth) == 314);
static_assert(offsetof(SlipDriver, MarkPattern) == 315);
static_assert(offsetof(SlipDriver, RowsUsed) == 318);
static_assert(offsetof(SlipDriver, PrinterGroup) == 319);
static_assert(offsetof(SlipDriver, Reserved3) == 320);

// One row of the printer group table.
struct PrinterGroupRow {
  std::string_view GroupName;      // capacity 25
  std::string_view GraphicsStart;  // opens every graphics line
  std::string_view JobEnd;         // sent once after a load
};

// The four printer groups, rows 0..3.
extern const PrinterGroupRow kPrinterGroups[4];
// The row for a group number; numbers outside 0..3 give row 0.
const PrinterGroupRow& PrinterGroupOf(int group);

}  // namespace qnt
