/*
 * Checks the byte layout of the packed records and the fixed printer data. Fields are written
 * through the record types, then read back by offset from BytesOf. Start-up settings are checked
 * byte by byte, and the ticket record size rule is checked case by case.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/suite_def.h"
#include "slips/slip_driver.h"
#include "tickets/ticket_file.h"

namespace qnt {
namespace {

// Writes a field through the record and finds its bytes at the stated offset.
TEST(Records, FieldsLandAtTheirOffsets) {
  SuiteDef d;
  // The 0xEE fill makes untouched bytes recognisable, so the test can show that setting a string
  // leaves the bytes after its characters as they were.
  std::memset(&d, 0xEE, sizeof d);
  d.LottoFile.set("LOTTO649._L_");
  d.DriverName.set("EPSON");
  d.PrinterPort = 3;
  const uint8_t* b = BytesOf(d);
  // Strings are stored as a length byte followed by their characters: 12 at byte 62, then
  // "LOTTO649._L_" in bytes 63 to 74.
  EXPECT_EQ(b[62], 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 63), 12), "LOTTO649._L_");
  EXPECT_EQ(b[201], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 202), 5), "EPSON");
  EXPECT_EQ(b[207], 0xEE) << "bytes behind the length keep what they held";
  EXPECT_EQ(b[77], 3);

  TicketHeader t;
  std::memset(&t, 0, sizeof t);
  t.TicketCount.set(-2);
  t.StartDate.set(0x1234);
  const uint8_t* tb = BytesOf(t);
  // A count of -2 takes four bytes, low byte first: 0xFE at 116 and 0xFF up to 119.
  EXPECT_EQ(tb[116], 0xFE);
  EXPECT_EQ(tb[119], 0xFF);
  EXPECT_EQ(tb[9], 0x34);
  EXPECT_EQ(tb[10], 0x12);
  EXPECT_EQ(t.TicketCount.get(), -2);

  SlipDriver s;
  std::memset(&s, 0, sizeof s);
  s.Layout[2][4] = 17;  // line 3, position 5
  s.ColumnCorr[0] = -3;
  s.LineGapCorr[8] = 5;
  const uint8_t* sb = BytesOf(s);
  // Layout rows are 15 bytes each and start at byte 31, so row 2, position 4 lands at 31 + 30 + 4
  // = 65.
  EXPECT_EQ(sb[31 + 15 * 2 + 4], 17);
  // Corrections are signed bytes: -3 is stored as 0xFD.
  EXPECT_EQ(sb[286], 0xFD);
  EXPECT_EQ(sb[270 + 9], 5);

  LottoHeader l = LottoHeader::BuiltIn();
  const uint8_t* lb = BytesOf(l);
  EXPECT_EQ(lb[0], 13);
  EXPECT_EQ(lb[36], 49);
  EXPECT_EQ(lb[38], 6);
  EXPECT_EQ(lb[40], 6);
  EXPECT_EQ(lb[42], 1);
  EXPECT_EQ(lb[91], 6);
  EXPECT_EQ(lb[93], 0);
}

TEST(Records, StartUpSettings) {
  SuiteDef d = SuiteDef::StartUp();
  const uint8_t* b = BytesOf(d);
  // In the first 240 bytes only 77 (PrinterPort), 79 and 83 hold 1; every other byte is zero.
  for (int i = 0; i < 240; ++i) {
    uint8_t want = (i == 77 || i == 79 || i == 83) ? 1 : 0;
    EXPECT_EQ(b[i], want) << "byte " << i;
  }
}

TEST(Records, PrinterGroupsBytes) {
  using namespace std::string_view_literals;
  // The sv literal keeps the embedded zero byte, so the size is 5 rather than ending at the zero.
  EXPECT_EQ(kPrinterGroups[0].GraphicsStart, "\x1b*\0\xe0\x01"sv);
  EXPECT_EQ(kPrinterGroups[0].GraphicsStart.size(), 5u);
  EXPECT_EQ(kPrinterGroups[0].JobEnd, "\x1b@"sv);
  EXPECT_EQ(kPrinterGroups[1].GraphicsStart, "\x1bK\xe0\x01"sv);
  EXPECT_TRUE(kPrinterGroups[1].JobEnd.empty());
  EXPECT_EQ(kPrinterGroups[2].GraphicsStart, "\x1bS"sv);
  // The literal is split so that "c1" is not read as further hex digits of the \x1b escape.
  EXPECT_EQ(kPrinterGroups[2].JobEnd,
            "\x1b"
            "c1"sv);
  EXPECT_EQ(kPrinterGroups[3].GraphicsStart, "\x1bY\xe0\x01"sv);
  EXPECT_EQ(kPrinterGroups[3].JobEnd, "\x1b@"sv);
  EXPECT_EQ(kPrinterGroups[3].GroupName, "FUJITSU (IBM-GPH emu.)");
  for (const auto& g : kPrinterGroups) EXPECT_LE(g.GroupName.size(), 25u);
}

TEST(Records, TicketRecordSizeRule) {
  // Two points of the rule: 6 gives a record size of 6 starting at record 20, and 7 gives 12
  // starting at record 10.
  EXPECT_EQ(TicketRecordSize(6), 6u);
  EXPECT_EQ(TicketRecordSize(7), 12u);
  EXPECT_EQ(FirstTicketRecord(6), 20);
  EXPECT_EQ(FirstTicketRecord(7), 10);
}

}  // namespace
}  // namespace qnt
