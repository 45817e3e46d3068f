// The file erase utility: what the list offers, the erase question and its answers, the
// list read again after an erasure, the driver-picking mode, files that cannot be erased,
// names that must not reach any other file, errors of the list and many files.
#include "tickets/erase_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "kit/dir_list.h"
#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

// A name's 34-character line in the list, from its row.
std::string Line(const Screen& s, int row) {
  return s.RowText(row).substr(24, 34);
}
std::string NameOn(const Screen& s, int row) {
  std::string l = Line(s, row);
  return l.substr(0, l.find(' '));
}

// A message window that runs `before` when asked (the world changing while the question
// is on the screen), then answers from its script.
struct EraseFiles : SuiteFixture {
  std::vector<int> help_topics;

  void Put(std::initializer_list<const char*> paths) {
    for (const char* p : paths) os.PutFile(p, std::string("data of ") + p);
  }
  bool Run(std::string& text, int mode) {
    return EraseOrPickFile(
        suite, con, [this](int t) { help_topics.push_back(t); }, text, mode);
  }
};

TEST_F(EraseFiles, TicketDirectoryListsItsDataFilesOnly) {
  Put({"T/WEEK12._T_", "T/WEEK12.TXT", "T/WEEK12.BAK", "T/NOTES", "T/LIST.BAT"});
  term.Key(kKeyF1);
  std::string text = "T\\";
  EXPECT_TRUE(Run(text, kEraseMode));
  EXPECT_EQ(text, "T\\");
  const Screen& s = term.frames[0];
  EXPECT_EQ(s.RowText(4).substr(23, 36),
            "\xDA" + std::string(14, '\xC4') + "T\\*.*" + std::string(15, '\xC4') + "\xBF");
  EXPECT_EQ(
      s.RowText(21).substr(23, 36),
      "\xC0" + std::string(6, '\xC4') + "SELECT TO ERASE,  ESC " + std::string(6, '\xC4') + "\xD9");
  EXPECT_EQ(NameOn(s, 5), "WEEK12.BAK");
  EXPECT_EQ(NameOn(s, 6), "WEEK12.TXT");
  EXPECT_EQ(NameOn(s, 7), "WEEK12._T_");
  EXPECT_EQ(Line(s, 8), std::string(34, ' '));
  EXPECT_EQ(Line(s, 7).substr(12, 7), "    20 ");  // the size of "data of T/WEEK12._T_"
  EXPECT_EQ(help_topics, std::vector<int>{37});
  EXPECT_TRUE(prompter.shown.empty());
  // The list is gone and the screen beneath it is back.
  EXPECT_EQ(con.screen.RowText(5), Screen().RowText(5));
}

TEST_F(EraseFiles, AnyAnswerButYKeepsTheFile) {
  for (char answer : {'N', 'n', ' ', '\r', '\x1b', 'J', '\0'}) {
    SCOPED_TRACE(static_cast<int>(answer));
    FakePlatform p;
    p.PutFile("T/WEEK12._T_", "tickets");
    p.PutFile("T/WEEK12.TXT", "text");
    ScriptedPrompter answers(std::string(1, answer));
    Suite s{p, &answers};
    HeadlessTerminal t;
    Console c{t};
    t.Keys({kKeyDown, kKeyEnter});
    std::string text = "T\\";
    EXPECT_TRUE(EraseOrPickFile(s, c, nullptr, text, kEraseMode));
    EXPECT_EQ(answers.shown, std::vector<std::string>{"Erase WEEK12._T_   y/N  "});
    EXPECT_EQ(p.GetFile("T/WEEK12._T_"), "tickets");
    // The list ran on after the question, unchanged, until the Esc that ended it.
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(NameOn(t.frames[2], 6), "WEEK12._T_");
  }
}

TEST_F(EraseFiles, YesErasesAndTheFileLeavesTheList) {
  Put({"T/WEEK11._T_", "T/WEEK12._T_", "T/WEEK13._T_"});
  prompter.Answer("yn");
  term.Keys({kKeyDown, kKeyEnter, kKeyEnter});
  std::string text = "T\\";
  EXPECT_TRUE(Run(text, kEraseMode));
  EXPECT_EQ(prompter.shown,
            (std::vector<std::string>{"Erase WEEK12._T_   y/N  ", "Erase WEEK13._T_   y/N  "}));
  EXPECT_FALSE(os.HasFile("T/WEEK12._T_"));
  EXPECT_TRUE(os.HasFile("T/WEEK11._T_"));
  EXPECT_TRUE(os.HasFile("T/WEEK13._T_"));
  const Screen& after = term.frames[2];
  EXPECT_EQ(NameOn(after, 5), "WEEK11._T_");
  EXPECT_EQ(NameOn(after, 6), "WEEK13._T_");
  EXPECT_EQ(Line(after, 7), std::string(34, ' '));
  EXPECT_EQ(text, "T\\");
}

TEST_F(EraseFiles, PickingModeReturnsTheNameOrTheDirectory) {
  Put({"R/EPSON._R_", "R/STAR._R_", "R/OLD/CANON._R_", "R/README"});
  struct Case {
    std::vector<uint16_t> keys;
    std::string text;
  } cases[] = {
      {{kKeyEsc}, "R\\"},
      {{kKeyDown, kKeyEsc}, "R\\"},
      {{kKeyEnter}, "EPSON._R_"},
      {{kKeyDown, kKeyEnter}, "STAR._R_"},
  };
  for (const Case& c : cases) {
    HeadlessTerminal t;
    Console k{t};
    for (uint16_t key : c.keys) t.Key(key);
    std::string text = "R\\";
    EXPECT_TRUE(EraseOrPickFile(suite, k, nullptr, text, kPickDriverMode));
    EXPECT_EQ(text, c.text);
    // The driver list: its header, and no subdirectories, since drivers load from R\ only.
    const Screen& s = t.frames[0];
    EXPECT_EQ(
        s.RowText(21).substr(23, 36),
        "\xC0" + std::string(7, '\xC4') + "LOAD NEW DRIVER, ESC" + std::string(7, '\xC4') + "\xD9");
    EXPECT_EQ(NameOn(s, 5), "EPSON._R_");
    EXPECT_EQ(NameOn(s, 6), "STAR._R_");
    EXPECT_EQ(Line(s, 7), std::string(34, ' '));
  }
  EXPECT_TRUE(prompter.shown.empty()) << "picking asks nothing and erases nothing";
  EXPECT_TRUE(os.HasFile("R/EPSON._R_"));
}

// Whatever a name holds, only the file chosen goes, and the files beside it stay.
TEST_F(EraseFiles, OnlyTheChosenFileIsRemoved) {
  struct Case {
    std::string target;  // the name chosen and erased
    bool erased;
    std::vector<std::string> others;  // paths that must stay
  } cases[] = {
      {"-rf.TXT", true, {"T/KEEP.TXT", "T/-rf"}},
      {"x;rm *.TXT", true, {"T/KEEP.TXT", "T/x"}},
      {"$(touch GONE).TXT", true, {"T/KEEP.TXT"}},
      {"week12.txt", true, {"T/WEEK12.TXT", "T/KEEP.TXT"}},
      // A name that reads as a path elsewhere: it is refused rather than followed.
      {"..\\GroupFRM.TXT", false, {"GroupFRM.TXT", "T/KEEP.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    FakePlatform p;
    p.PutFile("T/" + c.target, "chosen");
    for (const std::string& o : c.others) p.PutFile(o, "other");
    ScriptedPrompter answers("Y");
    Suite s{p, &answers};
    HeadlessTerminal t;
    Console k{t};
    {
      // Moves to the target in this directory's order.
      DirList probe(k, p, kEraseListBox, ColorSet::Default());
      probe.SetHiddenExtensions(EraseListHiddenExtensions());
      probe.SetMask("T\\*.*", kAttrAny);
      int at = 0;
      for (int i = 1; i <= probe.Count(); ++i)
        if (probe.Entry(i).name == c.target) at = i;
      ASSERT_NE(at, 0);
      for (int i = 1; i < at; ++i) t.Key(kKeyDown);
    }
    t.Key(kKeyEnter);
    std::string text = "T\\";
    EXPECT_TRUE(EraseOrPickFile(s, k, nullptr, text, kEraseMode));
    ASSERT_GE(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0], "Erase " + c.target + "   y/N  ");
    EXPECT_EQ(p.HasFile("T/" + c.target), !c.erased);
    if (!c.erased) {
      ASSERT_EQ(answers.shown.size(), 2u);
      EXPECT_EQ(answers.shown[1], "Unable to erase T\\" + c.target);
    }
    for (const std::string& o : c.others) EXPECT_EQ(p.GetFile(o), "other") << o;
    EXPECT_FALSE(p.HasFile("GONE.TXT"));
    EXPECT_FALSE(p.HasFile("T/GONE.TXT"));
  }
}

TEST_F(EraseFiles, FilesThatCannotBeErased) {
  Put({"T/WEEK12._T_", "T/WEEK13._T_", "T/KEEP.TXT"});
  ASSERT_EQ(os.SetAttr("T\\WEEK13._T_", kAttrReadOnly), 0);
  os.MakeDirs("T/OLD");
  const char* cases[] = {
      "T\\WEEK13._T_",   // read-only
      "T\\OLD",          // a directory
      "T\\MISSING._T_",  // not there
      "T\\week12._t_",   // not there; WEEK12._T_ differs in case only and stays
  };
  for (const std::string path : cases) {
    SCOPED_TRACE(path);
    prompter.shown.clear();
    EXPECT_FALSE(EraseOneFile(suite, path));
    EXPECT_EQ(prompter.shown, std::vector<std::string>{"Unable to erase " + path});
  }
  EXPECT_TRUE(os.HasFile("T/WEEK12._T_"));
  EXPECT_TRUE(os.HasFile("T/WEEK13._T_"));
  EXPECT_TRUE(os.HasFile("T/KEEP.TXT"));
  prompter.shown.clear();
  EXPECT_TRUE(EraseOneFile(suite, "T\\KEEP.TXT"));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(os.HasFile("T/KEEP.TXT"));
}

// Links in the data folder: a folder reached through one that lies outside (another
// folder, "..") is never listed, so nothing in it can be erased; erasing a link to a file
// erases the link and leaves its file. Files outside the suite stay byte for byte.
TEST_F(EraseFiles, LinksNeverLeadTheErasureOutOfTheFolder) {
  struct Case {
    const char* what;
    const char* link;
    std::string target;  // "OUT/..." for a path in the outside folder
    std::vector<uint16_t> keys;
    std::vector<std::string> shown;
    bool linkStays;
  } cases[] = {
      {"a link to an outside folder",
       "LINK",
       "OUT/",
       {'L', kKeyEnter, kKeyDown, kKeyEnter},
       {"Erase WEEK12._T_   y/N  "},
       true},
      {"a link to ..",
       "UP",
       "..",
       {'U', kKeyEnter, 'G', kKeyEnter},
       {"Erase WEEK12._T_   y/N  "},
       true},
      {"a link to a file outside",
       "SECRET.TXT",
       "OUT/SECRET.TXT",
       {kKeyEnter},
       {"Erase SECRET.TXT   y/N  "},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform outside;
    outside.PutFile("SECRET.TXT", "secret bytes\r\n");
    FakePlatform p;
    p.PutFile("GroupFRM.TXT", "group form\r\n");
    p.PutFile("T/WEEK12._T_", "tickets");
    std::string target = c.target;
    if (target.rfind("OUT/", 0) == 0) target = outside.Root() + target.substr(3);
    const std::string link = p.Root() + "/T/" + c.link;
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ScriptedPrompter answers("YYY");
    Suite s{p, &answers};
    HeadlessTerminal t;
    Console con{t};
    for (uint16_t key : c.keys) t.Key(key);
    std::string text = "T\\";
    EXPECT_TRUE(EraseOrPickFile(s, con, nullptr, text, kEraseMode));
    EXPECT_EQ(answers.shown, c.shown);
    EXPECT_EQ(outside.Entries(), std::vector<std::string>{"SECRET.TXT"});
    EXPECT_EQ(outside.GetFile("SECRET.TXT"), "secret bytes\r\n");
    EXPECT_EQ(p.GetFile("GroupFRM.TXT"), "group form\r\n");
    struct stat st;
    EXPECT_EQ(lstat(link.c_str(), &st) == 0, c.linkStays);
  }
}

// A file that vanishes while its question is on the screen: the message, and the list
// runs on as it was.
TEST_F(EraseFiles, EntryVanishedBeforeTheAnswer) {
  Put({"T/WEEK12._T_", "T/WEEK13._T_"});
  prompter.on_ask = [this](const std::string&) {
    prompter.on_ask = nullptr;
    ASSERT_EQ(os.Delete("T\\WEEK12._T_"), 0);
    os.PutFile("T/week12._T_", "another file of the same name but for case");
  };
  prompter.Answer("Y");
  term.Key(kKeyEnter);
  std::string text = "T\\";
  EXPECT_TRUE(Run(text, kEraseMode));
  EXPECT_EQ(prompter.shown, (std::vector<std::string>{"Erase WEEK12._T_   y/N  ",
                                                      "Unable to erase T\\WEEK12._T_"}));
  EXPECT_EQ(os.GetFile("T/week12._T_"), "another file of the same name but for case");
  ASSERT_EQ(term.frames.size(), 2u);
  EXPECT_EQ(NameOn(term.frames[1], 5), "WEEK12._T_");
}

TEST_F(EraseFiles, ListErrorIsWrittenOnTheLastRow) {
  con.screen.text_attr = 0x1E;
  std::string text = "X\\";  // no wheel directory
  EXPECT_TRUE(Run(text, kEraseMode));
  EXPECT_EQ(con.screen.RowText(25), "Error 3" + std::string(73, ' '));
  EXPECT_EQ(con.screen.At(25, 1).attr, 0x1E);
  EXPECT_EQ(prompter.shown, std::vector<std::string>{"Cannot read the directory X\\*.* (3)"});
  EXPECT_EQ(text, "X\\");
}

TEST_F(EraseFiles, ListThatCannotBeBuiltEndsTheProgram) {
  Put({"T/WEEK12._T_"});
  std::string text = "T\\";
  EXPECT_FALSE(EraseOrPickFile(suite, con, nullptr, text, kEraseMode, Rect{25, 5, 58, 26}));
  EXPECT_EQ(prompter.shown, std::vector<std::string>{"Failed to Init DirList"});
  EXPECT_EQ(text, "T\\");
  EXPECT_TRUE(os.HasFile("T/WEEK12._T_"));
}

TEST_F(EraseFiles, ThousandsOfFiles) {
  os.MakeDirs("L");
  for (int i = 0; i < 2500; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "L/D%04d._L_", i);
    os.PutFile(name, "x");
  }
  prompter.Answer("Y");
  term.Keys({kKeyEnd, kKeyEnter});
  std::string text = "L\\";
  EXPECT_TRUE(Run(text, kEraseMode));
  EXPECT_FALSE(os.HasFile("L/D2499._L_"));
  EXPECT_TRUE(os.HasFile("L/D2498._L_"));
  const Screen& after = term.frames[2];
  EXPECT_EQ(NameOn(after, 20), "D2498._L_");
  EXPECT_EQ(NameOn(after, 5), "D2483._L_");
}

}  // namespace
}  // namespace qnt
