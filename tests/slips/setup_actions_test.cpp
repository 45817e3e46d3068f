#include "slips/setup_actions.h"

#include <gtest/gtest.h>

#include "qnt05_fixture.h"
#include "slips/driver_rules.h"

namespace qnt {
namespace {

TEST(SetupActions, CorrectionsStayInASignedByte) {
  SlipDriver d = TestDriver();
  d.LineGapCorr[4] = 126;
  EXPECT_TRUE(CorrectGap(d, 19, '+'));
  EXPECT_EQ(d.LineGapCorr[4], 127);
  EXPECT_FALSE(CorrectGap(d, 19, '+')) << "capped at 127";
  EXPECT_EQ(d.LineGapCorr[4], 127);
  // A wide base spacing allows "-" down to -128 and no further.
  d.TicketSpacing = 200;
  d.TicketGapCorr[0] = -127;
  EXPECT_TRUE(CorrectGap(d, 24, '-'));
  EXPECT_EQ(d.TicketGapCorr[0], -128);
  EXPECT_FALSE(CorrectGap(d, 24, '-'));
  EXPECT_EQ(d.TicketGapCorr[0], -128);
}

TEST(SetupActions, MinusKeepsEachSpacingAboveTwo) {
  SlipDriver d = TestDriver();
  d.LineSpacing = 3;
  d.TicketSpacing = 5;
  // Ticket gaps are limited by TicketSpacing: 5 + (-3) = 2 is the lowest.
  for (int i = 0; i < 5; ++i) CorrectGap(d, 28, '-');
  EXPECT_EQ(d.TicketGapCorr[4], -3);
  for (int i = 0; i < 5; ++i) CorrectGap(d, 23, '-');
  EXPECT_EQ(d.LineGapCorr[8], -1);
  EXPECT_FALSE(CorrectGap(d, 14, '+')) << "not a correction item";
  EXPECT_FALSE(CorrectGap(d, 29, '+'));
}

// The menu's ranges wrap around early where the next value would break the driver rules,
// so a driver changed in the setup menu can always be printed and loaded again.
TEST(SetupActions, StepsKeepTheDriverRules) {
  SlipDriver wide = TestDriver();
  wide.TicketsAcross = 5;  // 2 x (margin + 5 x 42) <= 480 allows margins up to 30
  wide.RowsUsed = 3;
  wide.TicketRows = 3;
  wide.Margin = 30;
  ASSERT_EQ(BrokenDriverRule(wide), "");
  StepMargin(wide);
  EXPECT_EQ(wide.Margin, 0);

  SlipDriver tall = TestDriver();
  tall.TicketsAcross = 2;
  tall.TicketRows = 10;  // two slips of 2 x 7 rows fill the 30 ticket rows of a load
  tall.RowsUsed = 2;
  ASSERT_EQ(BrokenDriverRule(tall), "");
  StepRowsUsed(tall);
  EXPECT_EQ(tall.RowsUsed, 7);
  EXPECT_EQ(BrokenDriverRule(tall), "");
  StepRowsUsed(tall);
  EXPECT_EQ(tall.RowsUsed, 6);

  SlipDriver single = TestDriver();
  single.TicketRows = 1;
  single.RowsUsed = 1;
  StepRowsUsed(single);
  EXPECT_EQ(single.RowsUsed, 1);
}

TEST(SetupActions, PortsOutsideTheirRangeStepIntoIt) {
  SuiteDef def = SuiteDef::StartUp();
  def.PrinterPort = 0;
  StepPrinterPort(def);
  EXPECT_EQ(def.PrinterPort, 1);
  def.PrinterPort = 200;
  StepPrinterPort(def);
  EXPECT_EQ(def.PrinterPort, 1);
}

}  // namespace
}  // namespace qnt
