/*
 * Tests the rule check on slip drivers. BrokenDriverRules lists each rule a driver breaks, with
 * the field and a message, and BrokenDriverRule gives the first message, or an empty string when
 * no rule is broken. Valid builds a driver that keeps every rule, and each case changes it to
 * break one.
 */
#include "slips/driver_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace qnt {
namespace {

// A valid 6/49 driver: 7 lines of 7 positions, 2 tickets across, 3 of 4 rows used.
SlipDriver Valid() {
  SlipDriver d;
  // Zeroing the whole driver also clears the Layout rows and ColumnCorr entries that the code
  // below leaves alone; the rules check those as well.
  std::memset(&d, 0, sizeof d);
  for (int k = 0; k < 7; ++k)
    for (int l = 0; l < 7; ++l) d.Layout[k][l] = static_cast<uint8_t>(7 * k + l + 1);
  d.MarkLead = 1;
  // Lead 1 + dots 3 + trail 1 = 5 = CellWidth; a MarkDots of 4 breaks that sum.
  d.MarkDots = 3;
  d.MarkTrail = 1;
  d.CellWidth = 5;
  d.HighestNumber = 49;
  d.NumbersPerTicket = 6;
  // Each line is 2 x (10 + 2 x 7 x 5) = 160 dot columns, well under 480.
  d.Margin = 10;
  d.TicketRows = 4;
  d.RowsUsed = 3;
  d.TicketsAcross = 2;
  d.LinesPerTicket = 7;
  d.PositionsPerLine = 7;
  d.PrinterGroup = 3;
  return d;
}

TEST(DriverRules, ValidDriversPass) {
  EXPECT_EQ(BrokenDriverRule(Valid()), "");
  SlipDriver d = Valid();
  d.RowsUsed = 0;  // read as TicketRows: 2 x 2 x 4 = 16 tickets
  EXPECT_EQ(BrokenDriverRule(d), "");
  // RowsUsed 1 is valid only with TicketRows 1; with TicketRows 4 it is refused, as one of the
  // cases below shows.
  d.TicketRows = 1;
  d.RowsUsed = 1;  // a bet slip of one ticket row
  EXPECT_EQ(BrokenDriverRule(d), "");
  // The 480 columns of a line: 2 x (Margin + 2 x 7 x 5).
  d = Valid();
  d.Margin = 205;  // 2 x (205 + 2 x 35) = 550
  EXPECT_NE(BrokenDriverRule(d), "");
  d.Margin = 170;  // 2 x (170 + 70) = 480
  EXPECT_EQ(BrokenDriverRule(d), "");
  d.ColumnCorr[0] = -5;  // a whole cell removed is still a cell of 0 columns
  // The +5 here balances the -5 on entry 1, so the line stays at exactly 480 columns.
  d.ColumnCorr[6] = 5;
  EXPECT_EQ(BrokenDriverRule(d), "");
}

// Both 30-ticket cases reach 2 x 4 x 4 = 32 tickets, once through RowsUsed and once through
// TicketRows, which counts when RowsUsed is 0. The TicketRows case also zeroes RowsUsed, so only
// TicketRows is out of range.
TEST(DriverRules, EachBrokenRuleIsNamed) {
  struct Case {
    const char* field;
    const char* words;  // part of the message
    std::function<void(SlipDriver&)> brk;
  } cases[] = {
      {"NumbersPerTicket", "NumbersPerTicket 0 is not 1..12",
       [](auto& d) { d.NumbersPerTicket = 0; }},
      {"NumbersPerTicket", "NumbersPerTicket 13", [](auto& d) { d.NumbersPerTicket = 13; }},
      {"HighestNumber", "HighestNumber 91", [](auto& d) { d.HighestNumber = 91; }},
      {"LinesPerTicket", "LinesPerTicket 0", [](auto& d) { d.LinesPerTicket = 0; }},
      {"LinesPerTicket", "LinesPerTicket 16", [](auto& d) { d.LinesPerTicket = 16; }},
      {"PositionsPerLine", "PositionsPerLine 16", [](auto& d) { d.PositionsPerLine = 16; }},
      {"TicketRows", "TicketRows 0", [](auto& d) { d.TicketRows = 0, d.RowsUsed = 0; }},
      {"PrinterGroup", "PrinterGroup 4", [](auto& d) { d.PrinterGroup = 4; }},
      {"TicketsAcross", "TicketsAcross 0", [](auto& d) { d.TicketsAcross = 0; }},
      {"RowsUsed", "RowsUsed 1 is not 0 or 2..", [](auto& d) { d.RowsUsed = 1; }},
      {"RowsUsed", "RowsUsed 5", [](auto& d) { d.RowsUsed = 5; }},
      {"RowsUsed", "30 tickets", [](auto& d) { d.TicketsAcross = 4, d.RowsUsed = 4; }},
      {"RowsUsed", "30 tickets",
       [](auto& d) { d.TicketsAcross = 2, d.TicketRows = 8, d.RowsUsed = 0; }},
      {"CellWidth", "is not CellWidth", [](auto& d) { d.MarkDots = 4; }},
      {"CellWidth", "CellWidth 16 is above 15", [](auto& d) { d.CellWidth = 16, d.MarkDots = 14; }},
      {"ColumnCorr", "entry 8 is 1", [](auto& d) { d.ColumnCorr[7] = 1; }},
      {"ColumnCorr", "removes more than CellWidth", [](auto& d) { d.ColumnCorr[2] = -6; }},
      {"Margin", "480 dot columns", [](auto& d) { d.Margin = 171; }},
      {"Margin", "480 dot columns", [](auto& d) { d.ColumnCorr[0] = 100; }},
      {"Layout", "line 15, position 15) 91", [](auto& d) { d.Layout[14][14] = 91; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    SlipDriver d = Valid();
    c.brk(d);
    // Only the first break is checked, so each case must break no rule that comes earlier in the
    // order; BrokenDriverRule must return that same first message.
    std::vector<DriverRuleBreak> b = BrokenDriverRules(d);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.front().field, c.field);
    EXPECT_NE(b.front().message.find(c.words), std::string::npos) << b.front().message;
    EXPECT_EQ(BrokenDriverRule(d), b.front().message);
  }
}

}  // namespace
}  // namespace qnt
