// qnt05 items 1 and 4 from the module menu to the printer, run in-process with scripted
// keys: choosing a ticket file, printing it load by load, and the alignment test.
#include <gtest/gtest.h>

#include "common/screen_frame.h"
#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "slips/load_preview.h"
#include "slips/print_job.h"
#include "slips/qnt05.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

struct Qnt05Transfer : SuiteFixture {
  SuiteDef def = TestSettings("EPSON");
  SlipDriver driver = TestDriver();  // 6 numbers of 1..49, 10 tickets a load

  int Run() {
    os.PutFile("QNT.HLP", TestHelpFile());
    os.PutFile("QNT.DEF", RecordBytes(def));
    os.PutFile("R/EPSON._R_", RecordBytes(driver));
    return RunQnt05(os, term);
  }
  // The bytes the engine makes of `tickets` as one load (marked = the alignment test).
  std::string Load(const std::vector<TicketRecord>& tickets, bool marked = false) {
    FakePlatform p;
    Suite s(p);
    s.def = def;
    PrintEngine engine(s, driver);
    engine.BuildCells();
    engine.FillSlipImage(marked);
    engine.MarkTickets(tickets);
    return engine.LoadBytes(driver.RowsUsed);
  }
  bool RowShown(int row, const std::string& text) const {
    for (const Screen& s : term.frames)
      if (s.RowText(row) == text) return true;
    return false;
  }
};

TEST_F(Qnt05Transfer, ChosenFilePrintsLoadByLoad) {
  TicketFileSpec six, seven;
  seven.per_ticket = 7;
  const std::vector<TicketRecord> tickets = NumberedTickets(13, 6);
  os.PutFile("T/WEEK12._T_", TicketFileBytes(six, tickets));
  os.PutFile("T/SEVEN._T_", TicketFileBytes(seven, NumberedTickets(4, 7)));

  term.Key(kKeyEnter);  // Transfer Ticket File to Bet Slips
  term.Key(kKeyEnter);  // the only 6-number file
  term.Key(kKeyEnter);  // O&K, first load
  term.Type("n");       // no repeat
  term.Key(kKeyEnter);  // O&K, second load
  term.Type("n");
  term.Type("q");  // Quit
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(os.GetFile("LPT1.PRN"), Load({tickets.begin(), tickets.begin() + 10}) +
                                        Load({tickets.begin() + 10, tickets.end()}));
  EXPECT_TRUE(
      RowShown(25, CentreIn("Select a file of tickets to be transferred to Bet Slips", 80)));
  EXPECT_TRUE(RowShown(
      25, CentreIn("Use TAB to move around, SKIP = go to the next load of Bet Slips", 80)));
  EXPECT_TRUE(MessageShown("Repeat printing of this load?  Y/n "));
  bool listed = false;
  for (const Screen& s : term.frames)
    if (s.RowText(4).find(" SELECT TICKETS (1 files) ") != std::string::npos) listed = true;
  EXPECT_TRUE(listed) << "the 7-number file is not offered for a 6-number bet slip";
  EXPECT_EQ(term.Pending(), 0u);
}

// The file picked from the list is the file printed, spelled as it stands on disk: of two
// names equal but for case the one picked, and a name holding ":" as a whole.
TEST_F(Qnt05Transfer, ThePickedFileIsTheFilePrinted) {
  struct File {
    const char* path;
    const char* title;  // the list is in title order
    int tickets;
  };
  struct Case {
    std::vector<File> files;
    int downs;  // to the picked line
    const char* picked;
  } cases[] = {
      {{{"T/WEEK12._T_", "Upper", 3}, {"T/week12._t_", "Lower", 5}}, 0, "T/week12._t_"},
      {{{"T/WEEK12._T_", "Upper", 3}, {"T/week12._t_", "Lower", 5}}, 1, "T/WEEK12._T_"},
      {{{"T/x:y._T_", "Colon", 2}, {"T/y._T_", "Plain", 4}}, 0, "T/x:y._T_"},
      {{{"T/x:y._T_", "Colon", 2}, {"T/y._T_", "Plain", 4}}, 1, "T/y._T_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    FakePlatform p;
    p.PutFile("QNT.HLP", TestHelpFile());
    p.PutFile("QNT.DEF", RecordBytes(def));
    p.PutFile("R/EPSON._R_", RecordBytes(driver));
    std::vector<TicketRecord> printed;
    for (const File& f : c.files) {
      TicketFileSpec spec;
      spec.title = f.title;
      std::vector<TicketRecord> tickets = NumberedTickets(f.tickets, 6);
      p.PutFile(f.path, TicketFileBytes(spec, tickets));
      if (std::string(f.path) == c.picked) printed = tickets;
    }
    HeadlessTerminal t;
    t.Key(kKeyEnter);  // Transfer Ticket File to Bet Slips
    for (int i = 0; i < c.downs; ++i) t.Key(kKeyDown);
    t.Key(kKeyEnter);  // the picked file
    t.Key(kKeyEnter);  // O&K, the one load
    t.Type("n");       // no repeat
    t.Type("q");
    ASSERT_EQ(RunQnt05(p, t), 0);
    EXPECT_EQ(p.GetFile("LPT1.PRN"), Load(printed));
    const std::string name = std::string(c.picked).substr(2);
    bool named = false;
    for (const Screen& s : t.frames)
      for (int row = 1; row <= Screen::kRows; ++row) {
        const std::string text = s.RowText(row);
        const size_t label = text.find("Filename: ");
        if (label != std::string::npos && text.find(" " + name + " ", label) != std::string::npos)
          named = true;
      }
    EXPECT_TRUE(named) << "the status window names the file printed";
    EXPECT_EQ(t.Pending(), 0u);
  }
}

TEST_F(Qnt05Transfer, F3ShowsTheLoadAndPrintsNothing) {
  os.PutFile("T/WEEK12._T_", TicketFileBytes({}, NumberedTickets(3, 6)));
  term.Key(kKeyEnter);  // Transfer Ticket File to Bet Slips
  term.Key(kKeyEnter);  // the file
  term.Key(kKeyF3);     // the preview
  term.Key(kKeyEsc);    // back to the dialog
  term.Key(kKeyEsc);    // Cancel
  term.Type("q");
  ASSERT_EQ(Run(), 0);

  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
  bool previewed = false;
  for (const Screen& s : term.frames)
    if (s.RowText(1).find(" Preview of the load ") != std::string::npos &&
        s.RowText(2).find("Load 1 of 1: tickets 1 - 3 on the left Bet Slip, none on the right") !=
            std::string::npos)
      previewed = true;
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(RowShown(25, CentreIn(kLoadDialogHelpLine, 80)));
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Transfer, NothingToChooseReturnsToTheMenu) {
  os.MakeDirs("T");
  term.Key(kKeyEnter);
  term.Type(" ");  // the message
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(MessageShown(" Sorry, no T\\*._T_ files found "));
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Transfer, AlignmentTestPrintsEveryPositionMarked) {
  def.OneSlipLoaded = 1;
  term.Type("p");
  term.Type("y");
  term.Type(" ");  // the caption
  term.Type("q");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(os.GetFile("LPT1.PRN"), Load({}, true));
  EXPECT_TRUE(MessageShown("LPT1 TEST FOR Test 6/49 7x7"));
  EXPECT_EQ(term.Pending(), 0u);
}

TEST_F(Qnt05Transfer, F3AtTheAlignmentQuestionShowsTheTestFirst) {
  term.Type("p");
  term.Key(kKeyF3);   // the preview
  term.Key(kKeyEsc);  // back to the question
  term.Type("y");
  term.Type(" ");  // the caption
  term.Type("q");
  ASSERT_EQ(Run(), 0);

  std::vector<Screen> previews;
  for (const Screen& s : term.frames)
    if (s.RowText(1).find(" Preview of the load ") != std::string::npos) previews.push_back(s);
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].RowText(2).substr(1, 55),
            "Alignment test: every position marked on both Bet Slips");
  // Every box is marked: number 1 of the first line, above its box (dot columns 10..15 after
  // the margin, cells 5..7), stands out.
  EXPECT_EQ(previews[0].At(3, 2 + 5).ch, '1');
  EXPECT_EQ(previews[0].At(3, 2 + 5).attr, kPreviewMarkedNumber.color);
  EXPECT_TRUE(RowShown(25, CentreIn(kAlignmentQuestionHelpLine, 80)));
  EXPECT_EQ(os.GetFile("LPT1.PRN"), Load({}, true)) << "printed once, after the question";
  EXPECT_EQ(term.Pending(), 0u);
}

}  // namespace
}  // namespace qnt
