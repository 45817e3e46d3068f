// QNTMENU run in-process with the real module launcher on Linux: a module program in the
// suite directory is started through the built-in interpreter while the shell's image is
// in the swap file, and the shell comes back to its menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/colors.h"
#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "shell/shell_image.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

struct QntMenuModuleTest : SuiteFixture {
  QntMenuModuleTest() { PutHelpFile(); }
  bool Highlighted(const Screen& s, int item) const {
    return s.At(5 + item, 40).attr == ColorSet::Default().Pair(kRoleSelected).color;
  }
};

TEST_F(QntMenuModuleTest, ModuleRunsAndTheMenuComesBackOnIt) {
  // The module notes that it ran and how big the shell's image in the swap file was.
  PutModule("QNT02.EXE", "wc -c < QNT.SWP > MARKER");
  term.Keys({kKeyDown, kKeyEnter});  // Reports, Hot/Cold

  EXPECT_EQ(RunQntMenu(os, term), 0);

  EXPECT_GT(std::stoi(os.GetFile("MARKER")), 4000);  // at least the screen's cells
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
  EXPECT_EQ(term.suspends, 1);
  EXPECT_EQ(term.resumes, 1);
  ASSERT_EQ(term.frames.size(), 3u);  // the menu, after Down, and back after the run
  const Screen& back = term.frames[2];
  EXPECT_NE(back.RowText(5).find(" Main Menu "), std::string::npos);
  EXPECT_TRUE(Highlighted(back, 2));
  EXPECT_FALSE(Highlighted(back, 1));
  EXPECT_EQ(back.Text().find("Error in a file"), std::string::npos);
}

TEST_F(QntMenuModuleTest, InterpreterThatCannotStartShowsErrorInAFile) {
  PutModule("QNT01.EXE", "echo ran > MARKER");
  os.env["COMSPEC"] = os.Root() + "/NOSHELL.COM";
  term.Keys({kKeyEnter, kKeySpace});

  EXPECT_EQ(RunQntMenu(os, term), 0);

  EXPECT_FALSE(os.HasFile("MARKER"));
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
  ASSERT_EQ(term.frames.size(), 3u);
  EXPECT_EQ(term.frames[1].RowText(12).substr(3, 17), " Error in a file ");
  EXPECT_TRUE(Highlighted(term.frames[2], 1));
}

// What the user sees of a module start that goes wrong: a swap file name taken by a link
// is " Error in a file " (and the file it points to keeps its bytes); a command interpreter
// that cannot run the module is named in a message with the module.
TEST_F(QntMenuModuleTest, AModuleThatCannotRunIsNamed) {
  struct Case {
    const char* what;
    const char* comspec;  // "": unset
    const char* module;   // the body of QNT01.EXE; nullptr: one whose interpreter is missing
    bool swap_link;       // QNT.SWP is a link to QNT.DEF
    const char* message;  // on row 12 after the run; "": none
    bool ran;
  };
  const Case cases[] = {
      {"a POSIX shell runs the module", "/bin/sh", "echo ran > MARKER", false, "", true},
      {"the shell cannot run it", "/bin/sh", nullptr, false,
       " The command interpreter (COMSPEC) could not run QNT01 ", false},
      {"the built-in interpreter cannot run it", "", nullptr, false, " Error in a file ", false},
      {"the swap file is a link", "", "echo ran > MARKER", true, " Error in a file ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform os;
    PutTestHelpFile(os);
    const std::string def(240, '\0');
    os.PutFile("QNT.DEF", def);
    if (*c.comspec) os.env["COMSPEC"] = c.comspec;
    os.PutFile("QNT01.EXE", c.module ? "#!/bin/sh\n" + std::string(c.module) + "\n"
                                     : std::string("#!/nonexistent/interpreter\n"));
    fs::permissions(os.Root() + "/QNT01.EXE", fs::perms::owner_all);
    if (c.swap_link) fs::create_symlink("QNT.DEF", os.Root() + "/QNT.SWP");
    HeadlessTerminal term;
    if (*c.message) {
      term.Keys({kKeyEnter, kKeySpace});  // the module, then a key for the message
    } else {
      term.Keys({kKeyEnter});
    }

    EXPECT_EQ(RunQntMenu(os, term), 0);

    EXPECT_EQ(os.HasFile("MARKER"), c.ran);
    EXPECT_TRUE(os.GetFile("QNT.DEF") == def) << "QNT.DEF keeps its bytes";
    EXPECT_EQ(fs::is_symlink(os.Root() + "/QNT.SWP"), c.swap_link);
    const size_t frames = *c.message ? 3u : 2u;
    ASSERT_EQ(term.frames.size(), frames);
    if (*c.message) {
      const std::string m = c.message;
      EXPECT_EQ(term.frames[1].RowText(12).substr(3, m.size()), m);
    }
    EXPECT_TRUE(Highlighted(term.frames.back(), 1));
  }
}

TEST_F(QntMenuModuleTest, ImageThatCannotComeBackEndsWithExitCode1) {
  PutModule("QNT01.EXE", ": > QNT.SWP");  // the swap file cut short under the shell
  term.Key(kKeyEnter);
  EXPECT_EQ(RunQntMenu(os, term), 1);
  EXPECT_EQ(term.frames.size(), 1u);
  EXPECT_FALSE(os.HasFile("QNT.SWP"));
}

// QNT05.EXE is the set-up's link to the qnt05 program. A link whose program has gone (a
// moved build, a removed install) starts the qnt05 beside the shell; the screens stay as
// they are, and a note for standard error says how to mend the link.
TEST_F(QntMenuModuleTest, BrokenModuleLinkStartsTheProgramBesideTheShell) {
  struct Case {
    const char* what;
    const char* link;    // QNT05.EXE links here (relative to the root); "": no QNT05.EXE
    const char* beside;  // the shell's program folder, holding a qnt05; "": none there
    const char* ran;     // what the started module wrote; "": nothing started
    const char* note;    // a part of the note; "": no note
  } cases[] = {
      {"broken link, qnt05 beside", "gone/qnt05", "bin", "bin",
       "QNT05.EXE links to ROOT/gone/qnt05, which is gone, so ROOT/bin/qnt05 was started instead; "
       "`qntsetup .` in this folder links it again"},
      {"beside in a folder with a blank", "gone/qnt05", "my bin", "my bin", "was started instead"},
      {"broken link, none beside", "gone/qnt05", "", "",
       "QNT05.EXE links to ROOT/gone/qnt05, which is gone; `qntsetup .` in this folder links it "
       "to the qnt05 program again"},
      {"no QNT05.EXE at all", "", "bin", "",
       "this folder has no QNT05.EXE; `qntsetup .` in it links QNT05.EXE to the qnt05 program"},
      {"a working link", "real/qnt05", "bin", "real", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform os;
    PutTestHelpFile(os);
    const std::string root = os.Root();
    auto program = [&](const std::string& dir) {
      os.PutFile(dir + "/qnt05", "#!/bin/sh\necho '" + dir + "' > RAN\n");
      fs::permissions(root + "/" + dir + "/qnt05", fs::perms::owner_all);
    };
    program("real");
    os.program_dir = root + "/shellbin";
    if (*c.beside) {
      program(c.beside);
      os.program_dir = root + "/" + c.beside;
    }
    if (*c.link) fs::create_symlink(root + "/" + c.link, root + "/QNT05.EXE");
    HeadlessTerminal term;
    term.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeySpace});
    std::vector<std::string> notes;
    ShellOptions options;
    options.notes = &notes;

    EXPECT_EQ(RunQntMenu(os, term, options), 0);

    std::string ran = os.GetFile("RAN");
    if (!ran.empty()) ran.pop_back();
    EXPECT_EQ(ran, c.ran);
    bool notFound = false;
    for (const Screen& f : term.frames)
      notFound = notFound || f.RowText(12).find(" QNT05.EXE file not found ") != std::string::npos;
    EXPECT_EQ(notFound, !*c.ran);
    if (*c.note) {
      std::string want = c.note;
      for (size_t at; (at = want.find("ROOT")) != std::string::npos;) want.replace(at, 4, root);
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].rfind("qntmenu: ", 0), 0u) << notes[0];
      EXPECT_NE(notes[0].find(want), std::string::npos) << notes[0];
    } else {
      EXPECT_TRUE(notes.empty()) << notes[0];
    }
  }
}

TEST_F(QntMenuModuleTest, OtherModulesWithBrokenLinksAreSimplyNotFound) {
  fs::create_symlink(os.Root() + "/gone/qnt01", os.Root() + "/QNT01.EXE");
  os.program_dir = os.Root() + "/bin";
  os.PutFile("bin/qnt01", "#!/bin/sh\necho ran > RAN\n");
  fs::permissions(os.Root() + "/bin/qnt01", fs::perms::owner_all);
  term.Keys({kKeyEnter, kKeySpace});
  std::vector<std::string> notes;
  ShellOptions options;
  options.notes = &notes;
  EXPECT_EQ(RunQntMenu(os, term, options), 0);
  EXPECT_FALSE(os.HasFile("RAN"));
  ASSERT_EQ(term.frames.size(), 3u);
  EXPECT_EQ(term.frames[1].RowText(12).substr(3, 26), " QNT01.EXE file not found ");
  EXPECT_TRUE(notes.empty());
}

TEST(ShellImageTest, RoundTripAndDamagedImages) {
  FakePlatform os;
  Suite suite(os);
  Screen screen;
  screen.Clear(0x1E);
  screen.Write(12, 30, "Lotto A", 0x4F);
  screen.cursor_row = 25;
  screen.cursor_col = 80;
  suite.def.PrinterPort = 2;
  suite.lotto.LottoId = 7;
  const std::vector<uint8_t> image = SaveShellImage(suite, screen);

  Suite other(os);
  Screen blank;
  ASSERT_TRUE(RestoreShellImage(image, other, blank));
  EXPECT_EQ(blank, screen);
  EXPECT_EQ(blank.cursor_row, 25);
  EXPECT_EQ(blank.cursor_col, 80);
  EXPECT_EQ(other.def.PrinterPort, 2);
  EXPECT_EQ(other.lotto.LottoId, 7);

  // Short, long or foreign bytes restore nothing.
  std::vector<uint8_t> shortImage(image.begin(), image.end() - 1);
  std::vector<uint8_t> longImage = image;
  longImage.push_back(0);
  std::vector<uint8_t> foreign = image;
  foreign[0] = 'X';
  for (const auto& bad : {shortImage, longImage, foreign, std::vector<uint8_t>{}}) {
    Suite s(os);
    Screen untouched;
    EXPECT_FALSE(RestoreShellImage(bad, s, untouched));
    EXPECT_EQ(untouched, Screen());
    EXPECT_EQ(s.lotto.LottoId, LottoHeader::BuiltIn().LottoId);
  }
}

}  // namespace
}  // namespace qnt
