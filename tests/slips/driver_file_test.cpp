/*
 * Tests loading, checking and saving slip driver files against a fake platform that keeps its
 * files in memory and a scripted prompter that records every message shown and answers with
 * scripted replies. Each test puts settings and driver records onto the fake disk and then calls
 * LoadSettings, LoadFirstDriver, LoadDriverFile, DriverModified or SaveDriver. It then checks the
 * driver in memory, the driver name kept in the suite's settings, the messages shown and the bytes
 * left on disk.
 */
#include "slips/driver_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

struct DriverFileTest : ::testing::Test {
  FakePlatform os;
  ScriptedPrompter prompt;
  // Members initialise in declaration order, so os and prompt already exist when the suite takes
  // them.
  Suite suite{os, &prompt};
  // The driver before any load; tests of failed loads check that its description is still "in
  // memory".
  SlipDriver driver = TestDriver("in memory");

  // Every refusal message below shows that the rules check rejects TicketRows 16 as outside 1..15.
  SlipDriver Broken() {
    SlipDriver d = TestDriver("broken");
    d.TicketRows = 16;
    return d;
  }
};

TEST_F(DriverFileTest, SettingsAndNamedDriverLoad) {
  SuiteDef def = TestSettings("EPSON");
  def.PrinterPort = 2;
  os.PutFile("qnt.def", RecordBytes(def));
  // Names on disk are matched case-blind; bytes behind the first record are ignored.
  os.PutFile("r/epson._r_", RecordBytes(TestDriver("Epson slip")) + "trailing bytes");
  // AAA sorts ahead of EPSON, so getting "Epson slip" shows that the named driver was loaded
  // rather than the first driver file.
  os.PutFile("r/AAA._R_", RecordBytes(TestDriver("first")));
  ASSERT_TRUE(LoadSettings(suite, driver));
  // No message means neither the settings nor the named driver needed a fallback.
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_EQ(driver.Description.str(), "Epson slip");
  EXPECT_EQ(suite.def.PrinterPort, 2);
  EXPECT_EQ(suite.def.DriverName.str(), "EPSON");
}

// Every way the current driver can be unusable falls back to the first usable driver file.
TEST_F(DriverFileTest, UnusableCurrentDriverFallsBackToTheFirstUsable) {
  // Each case names the driver in QNT.DEF, makes that driver unusable in its own way and lists the
  // messages expected; only a refused driver shows one.
  struct Case {
    const char* what;
    std::string driverName;
    std::function<void(FakePlatform&)> setUp;
    std::vector<std::string> messages;
  };
  SlipDriver broken = Broken();
  const std::vector<Case> cases = {
      {"missing", "GONE", [](FakePlatform&) {}, {}},
      {"short",
       "SHORT",
       [](FakePlatform& p) { p.PutFile("R/SHORT._R_", RecordBytes(TestDriver()).substr(0, 339)); },
       {}},
      {"a directory", "DIR", [](FakePlatform& p) { p.MakeDirs("R/DIR._R_"); }, {}},
      {"a path",
       "..\\X",
       [](FakePlatform& p) { p.PutFile("X._R_", RecordBytes(TestDriver())); },
       {}},
      {"empty", "", [](FakePlatform&) {}, {}},
      {"broken",
       "BAD",
       [&](FakePlatform& p) { p.PutFile("R/BAD._R_", RecordBytes(broken)); },
       {"Driver R\\BAD._R_ refused: TicketRows 16 is not 1..15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh platform and prompter for each case, so no file or message carries over between
    // cases.
    FakePlatform p;
    ScriptedPrompter pr;
    Suite s{p, &pr};
    p.PutFile("QNT.DEF", RecordBytes(TestSettings(c.driverName)));
    // B is written before A, so the expected pick of A does not rest on the order the files were
    // written.
    p.PutFile("R/B._R_", RecordBytes(TestDriver("second")));
    p.PutFile("R/A._R_", RecordBytes(TestDriver("first")));
    c.setUp(p);
    SlipDriver d = TestDriver("before");
    ASSERT_TRUE(LoadSettings(s, d));
    EXPECT_EQ(d.Description.str(), "first");
    EXPECT_EQ(s.def.DriverName.str(), "A");
    EXPECT_EQ(pr.shown, c.messages);
    // The failed attempts on the unusable driver leave no I/O error pending.
    EXPECT_EQ(p.PeekIoResult(), 0);
  }
}

TEST_F(DriverFileTest, MissingOrShortSettingsTakeStartUpValuesAndTheFirstDriver) {
  for (bool shortFile : {false, true}) {
    SCOPED_TRACE(shortFile ? "short QNT.DEF" : "no QNT.DEF");
    FakePlatform p;
    ScriptedPrompter pr;
    Suite s{p, &pr};
    // 239 bytes cannot hold a settings record, and the expected message treats the file exactly as
    // if it were missing.
    if (shortFile) p.PutFile("QNT.DEF", std::string(239, '\x07'));
    p.PutFile("R/ONLY._R_", RecordBytes(TestDriver("only one")));
    SlipDriver d{};
    ASSERT_TRUE(LoadSettings(s, d));
    EXPECT_EQ(pr.shown, std::vector<std::string>{"QUINTRA.DEF file not found"});
    EXPECT_EQ(d.Description.str(), "only one");
    // The start-up settings must match byte for byte, with only the driver name set to the file
    // that was found.
    SuiteDef expected = SuiteDef::StartUp();
    expected.DriverName.set("ONLY");
    EXPECT_TRUE(SameBytes(s.def, expected));
  }
}

TEST_F(DriverFileTest, FirstDriverPassesOverBrokenAndLongNamesAndDirectories) {
  os.PutFile("R/A._R_", RecordBytes(Broken()));
  os.PutFile("R/ABCDEFGHI._R_", RecordBytes(TestDriver("long name")));
  os.MakeDirs("R/B._R_");
  os.PutFile("R/C._R_", RecordBytes(TestDriver("usable")));
  ASSERT_TRUE(LoadFirstDriver(suite, driver));
  EXPECT_EQ(driver.Description.str(), "usable");
  EXPECT_EQ(suite.def.DriverName.str(), "C");
  ASSERT_EQ(prompt.shown.size(), 1u);
  // Only the refused driver shows a message; the long name and the directory are passed over
  // silently.
  EXPECT_EQ(prompt.shown[0], "Driver R\\A._R_ refused: TicketRows 16 is not 1..15");
}

TEST_F(DriverFileTest, FirstDriverEndsTheModule) {
  // No driver directory, an empty one, only refused drivers: no drivers available.
  const std::string none = "No ROVOZUZaveru Drivers available (R\\????????._R_)";
  // R does not exist yet.
  ASSERT_FALSE(LoadFirstDriver(suite, driver));
  os.MakeDirs("R");
  // A file without the driver extension is not counted as a driver.
  os.PutFile("R/README.TXT", "not a driver");
  ASSERT_FALSE(LoadFirstDriver(suite, driver));
  os.PutFile("R/BAD._R_", RecordBytes(Broken()));
  ASSERT_FALSE(LoadFirstDriver(suite, driver));
  // Each of the three failed searches shows the no-drivers message once.
  EXPECT_EQ(prompt.shown.back(), none);
  EXPECT_EQ(prompt.shown[0], none);
  EXPECT_EQ(prompt.shown[1], none);
  // The first file found cannot be read.
  os.PutFile("R/AAA._R_", "short");
  prompt.shown.clear();
  ASSERT_FALSE(LoadFirstDriver(suite, driver));
  EXPECT_EQ(prompt.shown, std::vector<std::string>{"Can not read AAA._R_ file "});
  // A failed search leaves both the driver and the suite's driver name as they were.
  EXPECT_EQ(driver.Description.str(), "in memory");
  EXPECT_EQ(suite.def.DriverName.str(), "");
}

TEST_F(DriverFileTest, LoadDriverFileKeepsTheDriverOnFailure) {
  os.PutFile("R/GOOD._R_", RecordBytes(TestDriver("good")));
  os.PutFile("R/SHORT._R_", "short");
  os.PutFile("R/BAD._R_", RecordBytes(Broken()));
  // README.TXT holds a valid record: LoadDriverFile takes any name inside R, not only ._R_ files.
  os.PutFile("R/README.TXT", RecordBytes(TestDriver("any file of R")));
  EXPECT_FALSE(LoadDriverFile(suite, driver, "SHORT._R_"));
  EXPECT_FALSE(LoadDriverFile(suite, driver, "GONE._R_"));
  // A name leading out of R is refused, even though the file it reaches is valid.
  EXPECT_FALSE(LoadDriverFile(suite, driver, "..\\R\\GOOD._R_"));
  EXPECT_FALSE(LoadDriverFile(suite, driver, "BAD._R_"));
  EXPECT_EQ(driver.Description.str(), "in memory");
  ASSERT_EQ(prompt.shown.size(), 4u);
  EXPECT_EQ(prompt.shown[0], "Problem while loading a new driver R\\SHORT._R_");
  EXPECT_EQ(prompt.shown[1], "Problem while loading a new driver R\\GONE._R_");
  EXPECT_EQ(prompt.shown[3], "Driver R\\BAD._R_ refused: TicketRows 16 is not 1..15");
  // A lower-case name finds GOOD._R_, so names are matched case-blind.
  EXPECT_TRUE(LoadDriverFile(suite, driver, "good._r_"));
  EXPECT_EQ(driver.Description.str(), "good");
  EXPECT_TRUE(LoadDriverFile(suite, driver, "README.TXT"));
  EXPECT_EQ(driver.Description.str(), "any file of R");
}

TEST_F(DriverFileTest, LongRefusalIsShownWholeOverSeveralWindows) {
  SlipDriver wide = TestDriver("wide");
  // Margin 240 takes the line past 480 dot columns, and the refusal that results is longer than
  // one 72-character window.
  wide.Margin = 240;
  os.PutFile("R/WIDE._R_", RecordBytes(wide));
  const std::string refusal = DriverRefusal("R\\WIDE._R_", wide);
  ASSERT_GT(refusal.size(), 72u);
  EXPECT_NE(refusal.find("480 dot columns"), std::string::npos) << refusal;
  EXPECT_FALSE(LoadDriverFile(suite, driver, "WIDE._R_"));
  ASSERT_GE(prompt.shown.size(), 2u);
  std::string joined;
  for (const std::string& piece : prompt.shown) {
    EXPECT_LE(piece.size(), 72u);
    // Rejoining the pieces with single spaces must give back the whole refusal, so each split
    // falls at a space and no text is lost.
    joined += (joined.empty() ? "" : " ") + piece;
  }
  EXPECT_EQ(joined, refusal);
}

TEST_F(DriverFileTest, ModifiedComparesTheFirstRecordOfTheFile) {
  suite.def.DriverName.set("EPSON");
  // Bytes after the first record do not count as a change.
  os.PutFile("R/EPSON._R_", RecordBytes(driver) + "more");
  EXPECT_FALSE(DriverModified(suite, driver));
  driver.Margin = 15;
  EXPECT_TRUE(DriverModified(suite, driver));
  EXPECT_TRUE(prompt.shown.empty());
  suite.def.DriverName.set("GONE");
  // A driver file that cannot be found counts as unmodified but shows an abort message.
  EXPECT_FALSE(DriverModified(suite, driver));
  EXPECT_EQ(prompt.shown, std::vector<std::string>{" Problem while loading GONE._R_, aborting"});
}

TEST_F(DriverFileTest, SaveAsksThenReplacesTheFileWithExactlyOneRecord) {
  suite.def.DriverName.set("EPSON");
  const std::string old = RecordBytes(TestDriver("old")) + "more";
  // The file is stored as r/Epson._R_ while the name is EPSON, so the save must find it case-blind
  // and overwrite it rather than write a second file.
  os.PutFile("r/Epson._R_", old);
  driver.Margin = 15;
  // Answering n leaves the file untouched, trailing bytes included.
  prompt.Answer("n");
  EXPECT_FALSE(SaveDriver(suite, driver));
  EXPECT_EQ(os.GetFile("r/Epson._R_"), old);
  prompt.Answer("\x1b");  // anything but "N" saves
  EXPECT_TRUE(SaveDriver(suite, driver));
  // The trailing bytes are gone: the file now holds exactly one record.
  EXPECT_EQ(os.GetFile("r/Epson._R_"), RecordBytes(driver)) << "the file on disk, found case-blind";
  EXPECT_EQ(prompt.shown[0], " Driver EPSON was modified, save changes  Y/n ");
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(DriverFileTest, FailedSaveLeavesTheOldFileWhole) {
  suite.def.DriverName.set("EPSON");
  const std::string old = RecordBytes(TestDriver("old"));
  os.PutFile("R/EPSON._R_", old);
  driver.Margin = 15;
  for (int failure = 0; failure < 2; ++failure) {
    // The first pass limits disk space to 100 bytes and the second makes the rename fail; both
    // must leave the old record whole.
    os.disk_space = failure == 0 ? 100 : -1;
    os.fail_rename = failure == 1;
    prompt.shown.clear();
    prompt.Answer("y");
    EXPECT_FALSE(SaveDriver(suite, driver));
    EXPECT_EQ(os.GetFile("R/EPSON._R_"), old);
    EXPECT_EQ(prompt.shown.back(), " Problem while saving EPSON._R_, aborting");
  }
  // Only the dot entries and the driver file remain, so neither failure leaves a temporary file
  // behind.
  std::vector<DirEntry> left;
  os.FindAll("R\\*.*", kAttrAny, left);
  std::string names;
  for (const DirEntry& e : left) names += e.name + " ";
  EXPECT_EQ(names, ". .. EPSON._R_ ") << "no temporary file is left behind";
}

}  // namespace
}  // namespace qnt
