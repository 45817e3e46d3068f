// qnt05's "Remove Files from disk" items and "Drivers for Bet Slip Printing", run
// in-process on a temporary suite directory with scripted keys.
#include <gtest/gtest.h>

#include "common/screen_frame.h"
#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/qnt05.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

std::string Name34(const Screen& s, int row) {
  std::string l = ScreenText(s, row, 25, 34);
  return l.substr(0, l.find(' '));
}

// The screen shown when the list on `mask` was first drawn (its header at the top).
const Screen* ListScreen(const HeadlessTerminal& t, const std::string& mask) {
  for (const Screen& s : t.frames)
    if (ScreenText(s, 4, 24, 36).find(mask) != std::string::npos) return &s;
  return nullptr;
}

struct Qnt05Files : SuiteFixture {
  SuiteDef def = TestSettings("EPSON");
  SlipDriver driver = TestDriver();

  void SetUp() override {
    os.PutFile("QNT.HLP", TestHelpFile());
    os.PutFile("QNT.DEF", RecordBytes(def));
    os.PutFile("R/EPSON._R_", RecordBytes(driver));
  }
  SuiteDef SavedDef() { return SavedRecord<SuiteDef>(os, "QNT.DEF"); }
  // Row 1 of the screen shown last with the module menu.
  std::string DriverLineAtEnd() const {
    for (size_t i = term.frames.size(); i-- > 0;)
      if (term.frames[i].RowText(1).rfind(" Driver: ", 0) == 0) return term.frames[i].RowText(1);
    return "";
  }
};

TEST_F(Qnt05Files, RemoveItemsEraseInTheirDirectories) {
  struct Case {
    const char* keys;  // the item in the remove box
    std::string mask;
    std::string file;  // the first file of its directory, erased
  } cases[] = {
      {"l", "L\\*.*", "L/LOTTO649._L_"},
      {"t", "T\\*.*", "T/WEEK12._T_"},
      {"w", "X\\*.*", "X/FULL10._X_"},
      {"d", "R\\*.*", "R/ANOTHER._R_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    FakePlatform p;
    HeadlessTerminal t;
    p.PutFile("QNT.HLP", TestHelpFile());
    p.PutFile("QNT.DEF", RecordBytes(def));
    p.PutFile("R/EPSON._R_", RecordBytes(driver));
    p.PutFile(c.file, "old data");
    p.PutFile(c.file + ".BAT", "kept");
    t.Type("r");
    t.Type(c.keys);
    t.Key(kKeyEnter);  // the first file
    t.Type("y");
    t.Key(kKeyEsc);  // the list
    t.Key(kKeyEsc);  // the module
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_FALSE(p.HasFile(c.file));
    EXPECT_TRUE(p.HasFile(c.file + ".BAT"));
    const Screen* list = ListScreen(t, c.mask);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(ScreenText(*list, 21, 24, 36).find("SELECT TO ERASE,  ESC "), std::string::npos);
    EXPECT_EQ(Name34(*list, 5), c.file.substr(2));
    std::string name = c.file.substr(2);
    EXPECT_TRUE(MessageShown(t, "Erase " + name + "   y/N  "));
    EXPECT_FALSE(MessageShown(t, "Unable to erase"));
  }
}

// A data directory that cannot be listed: the list's error, told in the message window
// too, since the menu repaints the last row; then the menu runs on.
TEST_F(Qnt05Files, MissingDirectoryShowsTheListError) {
  term.Type("rw");    // there is no X\ directory
  term.Key(kKeyEsc);  // the message
  term.Type("t");     // the remove box is still open: Ticket Files
  term.Key(kKeyEsc);  // the list
  term.Keys({kKeyEsc, kKeyEsc});
  os.PutFile("T/WEEK12._T_", "tickets");
  ASSERT_EQ(RunQnt05(os, term), 0);
  ASSERT_GE(term.frames.size(), 4u);
  EXPECT_EQ(ScreenText(term.frames[2], 25, 1, 8), "Error 3 ");
  EXPECT_TRUE(MessageShown("Cannot read the directory X\\*.* (3)"));
  const Screen* list = ListScreen(term, "T\\*.*");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Name34(*list, 5), "WEEK12._T_");
}

// The driver in use can be erased: it stays in memory, the module goes on, and at the end
// the comparison reports the missing file and offers no save.
TEST_F(Qnt05Files, ErasingTheDriverInUse) {
  term.Type("rd");
  term.Key(kKeyEnter);
  term.Type("y");
  term.Key(kKeyEsc);  // the list
  term.Key(kKeyEsc);  // the remove box
  term.Type("bmy");   // margin 10 -> 15
  term.Key(kKeyEsc);
  term.Key(kKeyEsc);  // the module
  ASSERT_EQ(RunQnt05(os, term), 0);
  EXPECT_FALSE(os.HasFile("R/EPSON._R_"));
  EXPECT_TRUE(MessageShown(" Problem while loading EPSON._R_, aborting"));
  EXPECT_FALSE(MessageShown("was modified, save changes"));
  EXPECT_FALSE(os.HasFile("R/EPSON._R_")) << "nothing written back";
  EXPECT_NE(DriverLineAtEnd().find("Test 6/49 7x7"), std::string::npos);
  bool marginShown = false;
  for (const Screen& s : term.frames)
    if (ScreenText(s, 12, 27, 18) == "Margin, left/right" && ScreenText(s, 12, 63, 4) == "  15")
      marginShown = true;
  EXPECT_TRUE(marginShown) << "the setup still works on the driver in memory";
}

TEST_F(Qnt05Files, PickingAValidDriverLoadsIt) {
  SlipDriver star = TestDriver("Star 6/45");
  star.LinesPerTicket = 4;
  os.PutFile("R/STAR._R_", RecordBytes(star));
  os.PutFile("R/OLD/CANON._R_", RecordBytes(driver));
  term.Type("d");
  term.Keys({kKeyDown, kKeyEnter});
  term.Type("bl");  // the line gap box of the new driver
  term.Keys({kKeyEsc, kKeyEsc, kKeyEsc});
  term.Type("y");  // QNT.DEF save
  ASSERT_EQ(RunQnt05(os, term), 0);

  const Screen* list = ListScreen(term, "R\\*.*");
  ASSERT_NE(list, nullptr);
  EXPECT_NE(ScreenText(*list, 21, 24, 36).find("LOAD NEW DRIVER, ESC"), std::string::npos);
  EXPECT_EQ(Name34(*list, 5), "EPSON._R_");
  EXPECT_EQ(Name34(*list, 6), "STAR._R_");
  EXPECT_EQ(Name34(*list, 7), "") << "no subdirectories to pick from";

  EXPECT_EQ(DriverLineAtEnd().substr(0, 48), " Driver: " + CentreIn("Star 6/45", 39));
  EXPECT_TRUE(MessageShown(" QNT.Def was modified. Save changes  Y/n "));
  EXPECT_EQ(SavedDef().DriverName.str(), "STAR");
  EXPECT_EQ(os.GetFile("R/STAR._R_"), RecordBytes(star)) << "loading writes nothing";
  // Line gap items follow the new grid: 1..3 offered, 4..9 not.
  const uint8_t disabled = ColorSet::Default().Pair(kRoleDisabled).color;
  const Screen* box = nullptr;
  for (const Screen& s : term.frames)
    if (ScreenText(s, 12, 53, 24).find(" Line Gap ") != std::string::npos) box = &s;
  ASSERT_NE(box, nullptr);
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(box->At(12 + n, 57).attr == disabled, n >= 4) << "item " << n;
}

TEST_F(Qnt05Files, PickingABrokenDriverKeepsTheCurrentOne) {
  SlipDriver bad = TestDriver("Bad grid");
  bad.LinesPerTicket = 0;
  struct Case {
    std::string file;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"SHORT._R_", "too short", "Problem while loading a new driver R\\SHORT._R_"},
      {"BAD._R_", RecordBytes(bad), "Driver R\\BAD._R_ refused:"},
      {"NOTES.TXT", RecordBytes(TestDriver("Text file")),
       "Not a driver file (*._R_): R\\NOTES.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FakePlatform p;
    HeadlessTerminal t;
    p.PutFile("QNT.HLP", TestHelpFile());
    p.PutFile("QNT.DEF", RecordBytes(def));
    p.PutFile("R/EPSON._R_", RecordBytes(driver));
    p.PutFile("R/" + c.file, c.bytes);
    t.Type("d");
    t.Type(c.file.substr(0, 1));  // moves onto the file by its first letter
    t.Key(kKeyEnter);
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_TRUE(MessageShown(t, c.message));
    std::string row1;
    for (const Screen& s : t.frames)
      if (s.RowText(1).rfind(" Driver: ", 0) == 0) row1 = s.RowText(1);
    EXPECT_NE(row1.find("Test 6/49 7x7"), std::string::npos);
    EXPECT_FALSE(MessageShown(t, "QNT.Def was modified"));
    SuiteDef saved;
    std::memcpy(&saved, p.GetFile("QNT.DEF").data(), sizeof saved);
    EXPECT_EQ(saved.DriverName.str(), "EPSON");
  }
}

// A driver is known by its name: the file picked is the file that name finds, at once and
// at the next start. Of two names equal but for case the one picked is loaded; a file
// whose name differs from another's only in the case of its extension would not be found
// again, so it is refused.
TEST_F(Qnt05Files, ThePickedDriverIsTheDriverLoaded) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;  // name, description
    std::string keys;                                        // letters to the picked file
    std::string loaded;                                      // description; "" = refused
    std::string message;
  } cases[] = {
      {{{"STAR._R_", "Star upper"}, {"star._r_", "star lower"}}, "ss", "star lower", ""},
      {{{"STAR._R_", "Star upper"}, {"star._r_", "star lower"}}, "s", "Star upper", ""},
      {{{"DRV._R_", "Upper ext"}, {"DRV._r_", "lower ext"}},
       "d",
       "",
       "Driver name DRV finds another file than R\\DRV._r_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FakePlatform p;
    p.PutFile("QNT.HLP", TestHelpFile());
    p.PutFile("QNT.DEF", RecordBytes(def));
    p.PutFile("R/EPSON._R_", RecordBytes(driver));
    for (const auto& [name, description] : c.files)
      p.PutFile("R/" + name, RecordBytes(TestDriver(description)));
    auto driverLine = [](const HeadlessTerminal& t) {
      std::string row1;
      for (const Screen& s : t.frames)
        if (s.RowText(1).rfind(" Driver: ", 0) == 0) row1 = s.RowText(1);
      return row1.substr(0, 48);
    };
    HeadlessTerminal t;
    t.Type("d");
    t.Type(c.keys);
    t.Key(kKeyEnter);
    t.Keys({kKeyEsc, kKeyEsc, kKeyEsc});
    t.Type("y");  // QNT.DEF save
    ASSERT_EQ(RunQnt05(p, t), 0);
    const std::string shown = c.loaded.empty() ? "Test 6/49 7x7" : c.loaded;
    EXPECT_EQ(driverLine(t), " Driver: " + CentreIn(shown, 39));
    if (!c.message.empty()) {
      EXPECT_TRUE(MessageShown(t, c.message));
    }
    // The next start finds the same driver by the name kept in QNT.DEF.
    HeadlessTerminal next;
    next.Type("q");
    ASSERT_EQ(RunQnt05(p, next), 0);
    EXPECT_EQ(driverLine(next), " Driver: " + CentreIn(shown, 39));
    for (const auto& [name, description] : c.files)
      EXPECT_EQ(p.GetFile("R/" + name), RecordBytes(TestDriver(description))) << name;
  }
}

TEST_F(Qnt05Files, EscInTheDriverListChangesNothing) {
  os.PutFile("R/STAR._R_", RecordBytes(TestDriver("Star 6/45")));
  term.Type("d");
  term.Keys({kKeyDown, kKeyEsc});
  term.Key(kKeyEsc);
  ASSERT_EQ(RunQnt05(os, term), 0);
  ASSERT_NE(ListScreen(term, "R\\*.*"), nullptr);
  EXPECT_NE(DriverLineAtEnd().find("Test 6/49 7x7"), std::string::npos);
  EXPECT_FALSE(MessageShown("QNT.Def was modified"));
  EXPECT_FALSE(MessageShown("Problem while loading"));
  EXPECT_EQ(SavedDef().DriverName.str(), "EPSON");
}

}  // namespace
}  // namespace qnt
