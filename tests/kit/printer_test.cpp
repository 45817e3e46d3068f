/*
 * Drives Printer through a FakePlatform. A port name like LPT2 is written to the file "LPT2.PRN",
 * and any other name is a disk file of that name. WriteLine cuts lines to 255 characters and ends
 * them with CR LF, and FormFeed writes a form feed. Setup errors show in InitError and make Open
 * fail.
 */
#include "kit/text/printer.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

// The empty line still writes its CR LF, and the form feed comes with no line end. Port 2 writes
// nothing to LPT1's file.
TEST(Printer, LinesAreCutTo255AndEndWithCrLf) {
  FakePlatform p;
  Printer prn(p, "LPT2", 1);
  ASSERT_EQ(prn.InitError(), 0);
  ASSERT_EQ(prn.Open(), 0);
  EXPECT_EQ(prn.WriteLine(std::string(300, 'a')), 0);
  EXPECT_EQ(prn.WriteLine("next"), 0);
  EXPECT_EQ(prn.WriteLine(""), 0);
  EXPECT_EQ(prn.FormFeed(), 0);
  EXPECT_EQ(prn.Close(), 0);
  EXPECT_EQ(p.GetFile("LPT2.PRN"), std::string(255, 'a') + "\r\nnext\r\n\r\n\f");
  EXPECT_FALSE(p.HasFile("LPT1.PRN"));
}

TEST(Printer, DeviceNamesAndNumbers) {
  FakePlatform p;
  struct Case {
    const char* device;
    int number;
    int init_error;
    // In the passing cases the number is zero or one less than the port. LPT1 with 1 and LPT3 with
    // 5 disagree, and names match case-blind.
    int port;
  } cases[] = {
      {"LPT1", 0, 0, 1},
      {"lpt3", 2, 0, 3},
      {"PRN", 0, 0, 1},
      {"LPT1", 1, Printer::kErrDevice, 1},  // name and number disagree
      {"LPT3", 5, Printer::kErrDevice, 3},
      {"", 0, Printer::kErrDevice, 0},
      {"OUT.PRN", 0, 0, 0},  // a disk file
  };
  for (const Case& c : cases) {
    Printer prn(p, c.device, c.number);
    EXPECT_EQ(prn.InitError(), c.init_error) << c.device;
    EXPECT_EQ(prn.Port(), c.port) << c.device;
    if (c.init_error != 0) {
      EXPECT_NE(prn.Open(), 0) << c.device;
    }
  }
  Printer disk(p, "OUT.PRN", 0);
  ASSERT_EQ(disk.Open(), 0);
  disk.WriteLine("x");
  disk.Close();
  EXPECT_EQ(p.GetFile("OUT.PRN"), "x\r\n");
}

TEST(Printer, FailuresOfTheTarget) {
  FakePlatform p;
  // QNT_LPT1 points port 1 at a path: a missing directory makes Open fail, while /dev/full opens
  // but fails on write.
  p.env["QNT_LPT1"] = p.Root() + "/no/such/dir/printer";
  Printer missing(p, "LPT1", 0);
  EXPECT_NE(missing.Open(), 0);
  p.env["QNT_LPT1"] = "/dev/full";
  Printer full(p, "LPT1", 0);
  ASSERT_EQ(full.Open(), 0);
  EXPECT_NE(full.WriteLine("x"), 0);
  EXPECT_EQ(Printer(p, "LPT1", 0).WriteLine("not open"), 103);
}

}  // namespace
}  // namespace qnt
