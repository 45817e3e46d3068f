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
