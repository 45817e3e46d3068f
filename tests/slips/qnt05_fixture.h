#pragma once
// Fixtures for the qnt05 tests: a valid driver (a 6/49 slip of 7 lines of 7 positions,
// 5 ticket rows of one ticket), its file bytes, settings bytes and a help file; the suite
// itself is support/suite_fixture.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/help_file_writer.h"
#include "common/suite_def.h"
#include "kit/screen.h"
#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"
#include "slips/slip_driver.h"

namespace qnt {

inline SlipDriver TestDriver(const std::string& description = "Test 6/49 7x7") {
  SlipDriver d;
  std::memset(&d, 0, sizeof d);
  d.Description.set(description);
  for (int k = 0; k < 7; ++k)
    for (int l = 0; l < 7; ++l) d.Layout[k][l] = static_cast<uint8_t>(7 * k + l + 1);
  d.MarkLead = 1;
  d.MarkDots = 4;
  d.MarkTrail = 1;
  d.CellWidth = 6;
  d.MarkPattern = 0x3C;
  d.HighestNumber = 49;
  d.NumbersPerTicket = 6;
  d.LineSpacing = 12;
  d.TicketSpacing = 40;
  d.Margin = 10;
  d.TicketRows = 5;
  d.TicketsAcross = 1;
  d.LinesPerTicket = 7;
  d.PositionsPerLine = 7;
  d.RowsUsed = 5;
  d.PrinterGroup = 0;
  return d;
}

template <typename R>
std::string RecordBytes(const R& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The record a program left in a file of the suite; the file must hold exactly one.
template <typename R>
R SavedRecord(const FakePlatform& os, const std::string& path) {
  R r;
  std::memset(&r, 0, sizeof r);
  std::string b = os.GetFile(path);
  EXPECT_EQ(b.size(), sizeof r) << path;
  std::memcpy(&r, b.data(), std::min(b.size(), sizeof r));
  return r;
}

inline SuiteDef TestSettings(const std::string& driverName) {
  SuiteDef d = SuiteDef::StartUp();
  d.DriverName.set(driverName);
  return d;
}

// A help file with the module menu's topic 6.
inline std::string TestHelpFile() {
  HelpBook book;
  book.topics.push_back(HelpTopic{6, "Bet Slip Printing", true, "Module 5 prints bet slips."});
  book.index = {6};
  std::string image, error;
  WriteHelpFile(book, image, error);
  return image;
}

// `len` characters of a screen row from column `col` (from 1).
inline std::string ScreenText(const Screen& s, int row, int col, int len) {
  return s.RowText(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(len));
}

}  // namespace qnt
