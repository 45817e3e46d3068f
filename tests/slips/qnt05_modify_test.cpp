// qnt05 item 2, "Modify Ticket File", run in-process with scripted keys: choosing the
// file, the form, the text editor over the tickets, the check and the rewrite of the
// ticket file, and what happens to the text form afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/qnt05.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

constexpr uint16_t kCtrlY = 0x1519;

bool FormShown(const Screen& s) {
  return s.RowText(4).find(" Edit File with tickets ") != std::string::npos;
}
bool EditorShown(const Screen& s) {
  return s.RowText(24).find(" F2 Save     ESC=Leave ") != std::string::npos;
}

struct Qnt05Modify : SuiteFixture {
  SuiteDef def = TestSettings("EPSON");
  TicketFileSpec spec;  // 6 numbers of 1..49, "Tickets"
  std::vector<TicketRecord> tickets = NumberedTickets(3, 6);
  std::string original;

  void SetUp() override {
    spec.notes = "first notes";
    os.PutFile("QNT.HLP", TestHelpFile());
    os.PutFile("QNT.DEF", RecordBytes(def));
    os.PutFile("R/EPSON._R_", RecordBytes(TestDriver()));
  }
  void PutTickets() {
    original = TicketFileBytes(spec, tickets);
    os.PutFile("T/WEEK12._T_", original);
  }
  int Run() { return RunQnt05(os, term); }
  TicketHeader SavedHeader() const {
    TicketHeader h;
    std::string b = os.GetFile("T/WEEK12._T_");
    EXPECT_GE(b.size(), sizeof h);
    std::memcpy(&h, b.data(), std::min(b.size(), sizeof h));
    return h;
  }
  std::vector<TicketRecord> SavedTickets() const {
    std::vector<TicketRecord> out;
    std::string b = os.GetFile("T/WEEK12._T_");
    for (size_t at = 120; at + 6 <= b.size(); at += 6) {
      TicketRecord t{};
      std::memcpy(t.data(), b.data() + at, 6);
      out.push_back(t);
    }
    return out;
  }
  // Keys that choose item 2 and the one ticket file.
  void ChooseFile() {
    term.Type("m");
    term.Key(kKeyEnter);
  }
  // In the editor: to line `line`, column `col` (from line 1, column 1).
  void GoTo(int line, int col) {
    for (int i = 1; i < line; ++i) term.Key(kKeyDown);
    for (int i = 1; i < col; ++i) term.Key(kKeyRight);
  }
};

TicketRecord Ticket(std::initializer_list<int> numbers) {
  TicketRecord t{};
  size_t i = 0;
  for (int n : numbers) t[i++] = static_cast<uint8_t>(n);
  return t;
}

TEST_F(Qnt05Modify, EditedDescriptionAndTicketReachTheFile) {
  PutTickets();
  ChooseFile();
  term.Key(kCtrlY);
  term.Type("New title");
  term.Keys({kKeyShiftTab, kKeyEnter});  // back round to "Tickets", which opens the editor
  GoTo(6, 9);                            // the first number of ticket 1
  term.Key(kKeyDel);
  term.Type("9");
  term.Key(kKeyF2);  // saved; back on the form
  term.Key(kKeyF2);  // finished
  term.Type("y");    // overwrite
  term.Type("q");
  ASSERT_EQ(Run(), 0);

  EXPECT_TRUE(MessageShown("Filename WEEK12 already exists, overwrite . . Y/n"));
  const TicketHeader h = SavedHeader();
  EXPECT_EQ(h.Title.str(), "New title");
  EXPECT_EQ(h.Notes.str(), "first notes");
  EXPECT_EQ(h.TicketCount.get(), 3);
  EXPECT_EQ(SavedTickets(),
            (std::vector<TicketRecord>{Ticket({9, 2, 3, 4, 5, 6}), tickets[1], tickets[2]}));
  // The text form and its backup are gone (KeepAsText is no).
  EXPECT_FALSE(os.HasFile("T/WEEK12.txt"));
  EXPECT_FALSE(os.HasFile("T/WEEK12.BAK"));

  // What the user saw: the form with the built-in lotto's lines, the editor on the text.
  bool form = false, editor = false;
  for (const Screen& s : term.frames) {
    if (FormShown(s) && !form) {
      form = true;
      EXPECT_EQ(s.RowText(16).substr(5, 36), "Numbers played on a single ticket: 6");
      EXPECT_EQ(s.RowText(17).substr(5, 36), "Maximum number . . . . . . .      49");
      EXPECT_EQ(s.RowText(6).substr(17, 22), "[Tickets             ]");
      EXPECT_EQ(s.RowText(6).substr(57, 10), "[WEEK12  ]");
    }
    if (EditorShown(s) && !editor) {
      editor = true;
      EXPECT_NE(s.RowText(1).find(" 3 Tickets "), std::string::npos);
      EXPECT_EQ(s.RowText(7).substr(1, 25), "    1)  1  2  3  4  5  6 ");
      EXPECT_EQ(s.RowText(24).substr(2, 23), " Line: 1   Column: 1   ");
    }
  }
  EXPECT_TRUE(form);
  EXPECT_TRUE(editor);
  EXPECT_EQ(term.Pending(), 0u);
}

// The file picked from the list is the file opened and rewritten, spelled as it stands on
// disk: of two names equal but for case the one picked, and a name holding ":" as a whole;
// the other file keeps every byte.
TEST_F(Qnt05Modify, ThePickedFileIsTheFileRewritten) {
  struct File {
    const char* path;
    const char* title;  // the list is in title order
  };
  struct Case {
    std::vector<File> files;
    int downs;  // to the picked line
    const char* picked;
    const char* question;
  } cases[] = {
      {{{"T/WEEK12._T_", "Upper"}, {"T/week12._t_", "Lower"}},
       0,
       "T/week12._t_",
       "Filename week12 already exists, overwrite . . Y/n"},
      {{{"T/WEEK12._T_", "Upper"}, {"T/week12._t_", "Lower"}},
       1,
       "T/WEEK12._T_",
       "Filename WEEK12 already exists, overwrite . . Y/n"},
      {{{"T/x:y._T_", "Colon"}, {"T/y._T_", "Plain"}},
       0,
       "T/x:y._T_",
       "Filename x:y already exists, overwrite . . Y/n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    FakePlatform p;
    p.PutFile("QNT.HLP", TestHelpFile());
    p.PutFile("QNT.DEF", RecordBytes(def));
    p.PutFile("R/EPSON._R_", RecordBytes(TestDriver()));
    std::map<std::string, std::string> before;
    for (const File& f : c.files) {
      TicketFileSpec named = spec;
      named.title = f.title;
      before[f.path] = TicketFileBytes(named, tickets);
      p.PutFile(f.path, before[f.path]);
    }
    HeadlessTerminal t;
    t.Type("m");
    for (int i = 0; i < c.downs; ++i) t.Key(kKeyDown);
    t.Key(kKeyEnter);
    t.Key(kCtrlY);
    t.Type("New title");
    t.Key(kKeyF2);  // finished
    t.Type("y");    // overwrite
    t.Type("q");
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_TRUE(MessageShown(t, c.question));
    for (const File& f : c.files) {
      SCOPED_TRACE(f.path);
      const std::string after = p.GetFile(f.path);
      if (std::string(f.path) != c.picked) {
        EXPECT_EQ(after, before[f.path]);
        continue;
      }
      TicketHeader h;
      ASSERT_GE(after.size(), sizeof h);
      std::memcpy(&h, after.data(), sizeof h);
      EXPECT_EQ(h.Title.str(), "New title");
      EXPECT_EQ(after.substr(sizeof h), before[f.path].substr(sizeof h));
    }
    std::vector<std::string> names;
    for (const File& f : c.files) names.push_back(std::string(f.path).substr(2));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(p.Entries("T"), names) << "no new file, no text form left";
  }
}

TEST_F(Qnt05Modify, DuplicateNumberEditAgainKeepsTheEdits) {
  PutTickets();
  ChooseFile();
  term.Key(kCtrlY);
  term.Type("Dup title");
  term.Keys({kKeyShiftTab, kKeyEnter});
  GoTo(6, 9);
  term.Key(kKeyDel);
  term.Type("2");  // 2 2 3 4 5 6
  term.Keys({kKeyF2, kKeyF2});
  term.Type("y  y");  // overwrite; the two messages; edit again
  // The form again: open the editor to see the edits kept, then leave both with Esc.
  term.Keys({kKeyShiftTab, kKeyEnter});
  term.Keys({kKeyEsc, kKeyEsc});
  term.Type("q");
  ASSERT_EQ(Run(), 0);

  EXPECT_TRUE(MessageShown("Number duplicated line 6"));
  EXPECT_TRUE(MessageShown("Error -> line=6 ticket=1"));
  EXPECT_TRUE(MessageShown("Edit again  Y/n"));
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_FALSE(os.HasFile("T/WEEK12.txt"));
  // After "Y" the form came back with the description typed before, and the editor with
  // the text as the user left it.
  int forms = 0, editors = 0;
  for (size_t i = 1; i < term.frames.size(); ++i) {
    const Screen& s = term.frames[i];
    if (FormShown(s) && !FormShown(term.frames[i - 1]) && !EditorShown(term.frames[i - 1])) {
      ++forms;
      if (forms == 2) {
        EXPECT_EQ(s.RowText(6).substr(17, 22), "[Dup title           ]");
      }
    }
    if (EditorShown(s) && !EditorShown(term.frames[i - 1])) {
      ++editors;
      if (editors == 2) {
        EXPECT_EQ(s.RowText(7).substr(1, 25), "    1)  2  2  3  4  5  6 ");
      }
    }
  }
  EXPECT_EQ(forms, 2);
  EXPECT_EQ(editors, 2);
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Modify, DuplicateNumberAnsweredNoLeavesTheFileUntouched) {
  PutTickets();
  ChooseFile();
  term.Keys({kKeyShiftTab, kKeyEnter});
  GoTo(6, 9);
  term.Key(kKeyDel);
  term.Type("2");
  term.Keys({kKeyF2, kKeyF2});
  term.Type("y  n");  // overwrite; the two messages; do not edit again
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown("Edit again  Y/n"));
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_FALSE(os.HasFile("T/WEEK12.txt"));
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Modify, EscOnTheFormWritesNothingAndKeepAsTextLastsTheRun) {
  PutTickets();
  // 1: a changed description, then Esc: nothing written, the text form deleted.
  ChooseFile();
  term.Key(kCtrlY);
  term.Type("Gone");
  term.Key(kKeyEsc);
  // 2: "Keep as a Text File" set to yes, then Esc: the text form stays.
  ChooseFile();
  term.Key(kKeyTab);
  term.Type("y");
  term.Key(kKeyEsc);
  // 3: the form starts with yes, and Esc keeps the text form again.
  ChooseFile();
  term.Key(kKeyEsc);
  term.Type("q");
  // Watch the forms as they open, and the text form once the first one has closed.
  int forms = 0;
  bool inForm = false, goneAfterFirst = false, thirdStartsWithYes = false;
  term.before_event = [&](const Screen& s) {
    const bool form = FormShown(s);
    if (form && !inForm && ++forms == 3)
      thirdStartsWithYes = s.RowText(7).find("Keep as a Text File:  [Y]") != std::string::npos;
    if (!form && inForm && forms == 1) goneAfterFirst = !os.HasFile("T/WEEK12.txt");
    inForm = form;
  };
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(goneAfterFirst);
  EXPECT_EQ(forms, 3);
  EXPECT_TRUE(thirdStartsWithYes);
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_TRUE(os.HasFile("T/WEEK12.txt"));
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Modify, FileNameAndTicketCountCannotBeChanged) {
  PutTickets();
  ChooseFile();
  term.Click(kMouseLeft, 6, 59);   // the file name: nothing happens
  term.Type("X");                  // still in the description
  term.Key(kKeyTab);               // past the file name to "Keep as a Text File"
  term.Click(kMouseLeft, 10, 26);  // "How many tickets": nothing happens
  term.Type("7");                  // refused by the yes/no field
  term.Key(kKeyF2);
  term.Type("y");
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  const TicketHeader h = SavedHeader();
  EXPECT_EQ(h.Title.str(), "TicketsX");
  EXPECT_EQ(h.TicketCount.get(), 3);
  std::vector<DirEntry> files;
  ASSERT_EQ(os.FindAll("T\\*.*", 0, files), 0);  // files only
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "WEEK12._T_");
  EXPECT_EQ(SavedTickets(), tickets);
}

TEST_F(Qnt05Modify, EditorAsksForTheBufferOfTheTicketCount) {
  // 2 000 tickets of the built-in lotto (6 numbers): 3 * 6 * 2000 + 10000 = 46 000 bytes.
  tickets = NumberedTickets(2000, 6);
  PutTickets();
  for (int64_t memory : {int64_t{46000}, int64_t{45999}}) {
    term.frames.clear();
    os.free_memory = memory;
    const bool fits = memory == 46000;
    ChooseFile();
    term.Keys({kKeyShiftTab, kKeyEnter});
    if (fits) {
      term.Key(kKeyEsc);  // the editor
    } else {
      term.Type(" ");  // the message
    }
    term.Key(kKeyEsc);
    term.Type("q");
    ASSERT_EQ(Run(), 0);
    bool editor = false;
    for (const Screen& s : term.frames)
      if (EditorShown(s) && s.RowText(1).find(" 2000 Tickets ") != std::string::npos) editor = true;
    EXPECT_EQ(editor, fits) << memory;
    EXPECT_EQ(MessageShown("Not enough memory for Memo file "), !fits) << memory;
    EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  }
}

TEST_F(Qnt05Modify, HardCopyGoesToTheReportFileAndThePrinter) {
  PutTickets();
  ChooseFile();
  term.Keys({kKeyTab, kKeyTab, kKeyTab});  // Keep, NOTES, Hard Copy
  term.Type("y");
  term.Key(kKeyF2);
  term.Type("y");
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  const std::string report = os.GetFile("QUINTRA.rep");
  EXPECT_NE(report.find("Tickets    Filename: WEEK12._T_\r\n"), std::string::npos);
  EXPECT_NE(report.find("    1)  1  2  3  4  5  6 "), std::string::npos);
  EXPECT_NE(os.GetFile("LPT1.PRN").find("    1)  1  2  3  4  5  6 "), std::string::npos);
  EXPECT_FALSE(os.HasFile("T/WEEK12.txt"));
}

TEST_F(Qnt05Modify, TicketCountFarBeyondTheFile) {
  spec.count = 2000000000;
  PutTickets();
  ChooseFile();
  term.Type(" ");  // the count warning
  term.Keys({kKeyShiftTab, kKeyEnter});
  term.Type(" ");  // no memory for a text of so many tickets
  term.Key(kKeyF2);
  term.Type("y n");  // overwrite; the count; "Edit again" no
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown("WEEK12._T_ holds 3 ticket(s), its header announces 2000000000"));
  EXPECT_TRUE(MessageShown("Not enough memory for Memo file "));
  EXPECT_TRUE(MessageShown("Error = 3 ticket(s), expected 2000000000"));
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Modify, TextFormDeletedBehindTheEditorsBack) {
  PutTickets();
  term.before_event = [&](const Screen& s) {
    if (FormShown(s)) os.Delete("T\\WEEK12.txt");
  };
  ChooseFile();
  term.Keys({kKeyShiftTab, kKeyEnter});
  term.Type(" ");  // cannot read it
  term.Key(kKeyF2);
  term.Type("y ");  // overwrite; the conversion cannot read it either
  term.Key(kKeyEsc);
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown("Can not read T\\WEEK12.TXT: not found (2)"));
  EXPECT_TRUE(MessageShown("ASC01-4 File error T\\WEEK12.TXT"));
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Modify, DiskFullWhenTheTextIsSaved) {
  PutTickets();
  term.before_event = [&](const Screen& s) {
    if (EditorShown(s) && os.disk_space < 0) os.disk_space = 3;
  };
  ChooseFile();
  term.Keys({kKeyShiftTab, kKeyEnter});
  term.Type("junk ");
  term.Key(kKeyF2);
  term.Type(" ");  // cannot save: the editor stays open
  term.Keys({kKeyEsc, kKeyEsc});
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown("Can not save T\\WEEK12.TXT: the disk is full (101)"));
  EXPECT_EQ(os.GetFile("T/WEEK12._T_"), original);
  EXPECT_EQ(term.Pending(), 0u);
}

}  // namespace
}  // namespace qnt
