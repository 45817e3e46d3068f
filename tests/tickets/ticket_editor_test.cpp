// The ticket form and the text editor of "Modify Ticket File" on their own: the form's
// record to and from the header, its screen, its checks and questions, and the editor
// around the text form. qnt05's program tests drive the whole modification.
#include "tickets/ticket_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/day_number.h"
#include "platform/fake/fake_platform.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

// Key code used to empty the current field; the tests press it before typing a whole new value,
// and pressing it alone leaves a date field with no date.
constexpr uint16_t kCtrlY = 0x1519;

// The whole record is zeroed first so padding and unset fields are known bytes for the memcmp
// round trip; the odd values in the unused fields make it visible whether they pass through
// HeaderFromForm unchanged.
TicketHeader Header() {
  TicketHeader h;
  std::memset(&h, 0, sizeof h);
  h.PerTicket = 6;
  h.Unused1 = 0x11;
  h.TopNumber = 49;
  h.Wheeled = 3;
  h.LottoId = 7;
  h.Unused5[0] = 0xA5;
  h.StartDate.set(DayNumber(1992, 3, 15));
  h.EndDate.set(kNoDate);
  h.AutoCheck = 1;
  h.Title.set("Week twelve");
  h.Notes.set("Saturday draw");
  h.Unused115 = 0x5A;
  h.TicketCount.set(3);
  return h;
}

// A row of the form's inner rectangle (71 columns) with texts placed at inner columns.
std::string InnerRow(std::initializer_list<std::pair<int, std::string>> texts) {
  // Inner columns are 1-based, so a text placed at column 2 starts at string index 1.
  std::string row(71, ' ');
  for (const auto& [col, text] : texts)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

// Pads with blanks to the width of a bracketed field; a longer string would be cut to n.
std::string Padded(const std::string& s, size_t n) {
  std::string out = s;
  out.resize(n, ' ');
  return out;
}

TEST(TicketFormRecord, FromHeaderAndBack) {
  const TicketHeader h = Header();
  // The form keeps only the bare file name: the directory and the ._T_ extension are dropped,
  // giving WEEK12.
  TicketForm f = FormFromHeader("T\\WEEK12._T_", h);
  EXPECT_EQ(f.file_name, "WEEK12");
  EXPECT_EQ(f.title, "Week twelve");
  EXPECT_EQ(f.notes, "Saturday draw");
  EXPECT_EQ(f.ticket_count, 3);
  EXPECT_EQ(f.wheeled, 3);
  EXPECT_TRUE(f.auto_check);
  EXPECT_EQ(f.start_date, DayNumber(1992, 3, 15));
  EXPECT_EQ(f.end_date, kNoDate);
  EXPECT_EQ(f.lotto_id, 7);
  EXPECT_FALSE(f.hard_copy);

  // Unchanged, the form gives back the very same header bytes.
  TicketHeader back = h;
  // back starts as a copy of h, so bytes the form does not hold can only stay as they were.
  HeaderFromForm(f, back);
  EXPECT_EQ(std::memcmp(&back, &h, sizeof h), 0);

  f.title = "Short";
  f.notes = "";
  f.lotto_id = 99;
  f.auto_check = false;
  // An arbitrary day number, used to show that a set ending date reaches EndDate unchanged.
  f.end_date = 40000;
  HeaderFromForm(f, back);
  EXPECT_EQ(back.Title.str(), "Short");
  EXPECT_EQ(back.Title.chars[6], 'w');  // bytes behind the length stay as they were
  EXPECT_EQ(back.Notes.len, 0);
  EXPECT_EQ(back.LottoId, 99);
  EXPECT_EQ(back.AutoCheck, 0);
  EXPECT_EQ(back.EndDate.get(), 40000);
  EXPECT_EQ(back.PerTicket, 6);
  EXPECT_EQ(back.Unused1, 0x11);
  EXPECT_EQ(back.Unused5[0], 0xA5);
  EXPECT_EQ(back.Unused115, 0x5A);
}

TEST(TicketFormRecord, InformationLinesAndBufferSize) {
  LottoHeader lotto = LottoHeader::BuiltIn();  // 6 numbers a ticket, 1..49
  EXPECT_EQ(NumbersPlayedLine(lotto), "Numbers played on a single ticket: 6");
  EXPECT_EQ(MaximumNumberLine(lotto), "Maximum number . . . . . . .      49");
  // Once the maximum differs from the 6 numbers a ticket, the line shows both as a range.
  lotto.MaxPerTicket.set(9);
  EXPECT_EQ(NumbersPlayedLine(lotto), "Numbers played on a single ticket: 6-9");

  struct Case {
    int max;
    int32_t count;
    int64_t bytes;
  };
  // The expected sizes follow 10000 plus three bytes for each allowed number of each ticket: 10000
  // + 2000*6*3 = 46000, and 10000 + 2000000000*12*3 = 72000010000, which needs 64 bits; a zero or
  // negative count gives the 10000 alone.
  for (const Case& c : std::vector<Case>{{6, 2000, 46000},
                                         {6, 100000, 1810000},
                                         {12, 0, 10000},
                                         {6, -5, 10000},
                                         {12, 2000000000, 72000010000}}) {
    lotto.MaxPerTicket.set(static_cast<uint16_t>(c.max));
    EXPECT_EQ(TicketTextBufferSize(lotto, c.count), c.bytes) << c.max << " " << c.count;
  }
}

struct TicketFormTest : SuiteFixture {
  std::vector<int> topics;
  // The help callback only records the topic numbers, so a test can check which topic each field
  // asks for.
  TicketEditing ed{suite, con, [this](int t) { topics.push_back(t); }};
  TicketHeader header = Header();
  std::string name = "T\\WEEK12._T_";
  bool hardCopy = true;

  // An existing ticket file under the form's name is what makes finishing the form ask the
  // overwrite question.
  void SetUp() override { os.PutFile("T/WEEK12._T_", std::string(120 + 18, '\1')); }
  // True only when the form was finished and its result accepted; Esc gives false.
  bool Run() { return tiEntry(ed, header, name, hardCopy, kTicketFormHelpTopic); }
  // The form's inner row `row` (1..13) as first shown.
  std::string FormRow(int row, size_t frame = 0) const {
    // Inner row r is screen row 4 + r, and the inner rectangle starts at screen column 5, which is
    // index 4 of the row text.
    return term.frames.at(frame).RowText(4 + row).substr(4, 71);
  }
};

TEST_F(TicketFormTest, FormScreen) {
  suite.lotto.MaxPerTicket.set(9);
  // This format sets both the dd/mm/yyyy labels and the order of the shown starting date.
  suite.def.DateFormat = 2;  // dd/mm/yyyy
  term.Key(kKeyEsc);
  EXPECT_FALSE(Run());
  const Screen& s = term.frames.at(0);
  EXPECT_EQ(s.RowText(4).substr(3, 73), "\xC9" + std::string(23, '\xCD') +
                                            " Edit File with tickets " + std::string(24, '\xCD') +
                                            "\xBB");
  EXPECT_EQ(s.RowText(18).substr(3, 73),
            "\xC8" + std::string(54, '\xCD') + " F2 Save     ESC " + "\xBC");
  for (int r = 5; r <= 17; ++r) {
    EXPECT_EQ(s.At(r, 4).ch, 186) << r;
    EXPECT_EQ(s.At(r, 76).ch, 186) << r;
  }
  const std::vector<std::string> rows = {
      InnerRow({}),
      InnerRow({{2, "DESCRIPTION: "},
                {14, "[" + Padded("Week twelve", 20) + "]"},
                {42, "File name:  "},
                {54, "[WEEK12  ]"}}),
      InnerRow({{32, "Keep as a Text File:  "}, {54, "[N]"}}),
      InnerRow({{2, "NOTES: "}, {10, "[" + Padded("Saturday draw", 59) + "]"}}),
      InnerRow({}),
      InnerRow({{2, "How many tickets:  "}, {21, "[3      ]"}, {48, "Hard Copy:  "}, {61, "[N]"}}),
      InnerRow({}),
      InnerRow({{2, "Auto Check On: "},
                {18, "[Y]"},
                {27, "Starting date dd/mm/yyyy"},
                {53, "[15/03/1992]"}}),
      InnerRow({}),
      InnerRow({{2, "use Lotto ID # "},
                {18, "[7 ]"},
                {27, "Ending date   dd/mm/yyyy"},
                {53, "[  /  /    ]"}}),
      InnerRow({}),
      InnerRow({{2, "Numbers played on a single ticket: 6-9"}, {48, "Tickets"}, {61, "[\xDB]"}}),
      InnerRow({{2, "Maximum number . . . . . . .      49"}}),
  };
  // Every row of the inner rectangle is compared whole, so stray characters anywhere in it fail
  // the test.
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(FormRow(r), rows[static_cast<size_t>(r - 1)]) << r;
  // The description is the first field, the cursor after its text.
  EXPECT_EQ(s.cursor_row, 6);
  // The description's text starts at inner column 15 (screen 19); its 11 characters put the cursor
  // at screen column 30.
  EXPECT_EQ(s.cursor_col, 4 + 15 + 11);
}

TEST_F(TicketFormTest, FieldOrderAndHelpTopics) {
  // DESCRIPTION, Keep, NOTES, Hard Copy, Auto Check, Lotto ID, Starting, Ending, Tickets.
  for (int i = 0; i < 9; ++i) term.Keys({kKeyF1, kKeyTab});
  term.Key(kKeyEsc);
  Run();
  EXPECT_EQ(topics, (std::vector<int>{51, 51, 51, 51, 83, 82, 83, 83, 6}));
}

// After Esc the edits are still copied into header, name and hardCopy, but Run reports the form as
// not finished and asks nothing.
TEST_F(TicketFormTest, EscWritesTheFormBackButIsNotFinished) {
  term.Key(kCtrlY);
  term.Type("Changed");
  term.Keys({kKeyTab, kKeyTab});  // to NOTES
  term.Type(" and more");
  term.Keys({kKeyTab, kKeyTab, kKeyTab});  // Hard Copy, Auto Check, Lotto ID
  // Backspace removes the single digit 7, so typing 42 leaves 42 rather than 742.
  term.Keys({kKeyBackspace});
  term.Type("42");
  term.Keys({kKeyTab, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(name, "WEEK12");
  // The form shows Hard Copy as N, so writing it back turns the fixture's true into false.
  EXPECT_FALSE(hardCopy);
  EXPECT_EQ(header.Title.str(), "Changed");
  EXPECT_EQ(header.Notes.str(), "Saturday draw and more");
  EXPECT_EQ(header.LottoId, 42);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TicketFormTest, OverwriteQuestionsByTheWayTheFormIsFinished) {
  struct Case {
    uint16_t key;
    std::string question;
  };
  const std::vector<Case> cases = {
      {kKeyCtrlEnter, "Filename WEEK12 exists, overwrite . . Y/n"},
      {kKeyPgDn, "Filename WEEK12 exists, overwrite . . Y/n"},
      {kKeyF2, "Filename WEEK12 already exists, overwrite . . Y/n"},
  };
  for (const Case& c : cases) {
    prompter.shown.clear();
    name = "T\\WEEK12._T_";
    // Each case asks the question twice: the N brings the form back so Keep as a Text File can be
    // set, and the second finish is answered Y.
    prompter.Answer("NY");  // "N" returns to the form, anything else finishes it
    term.Keys({c.key, kKeyTab});
    term.Type("y");  // Keep as a Text File, after the form came back
    term.Key(c.key);
    EXPECT_TRUE(Run());
    EXPECT_EQ(prompter.shown, (std::vector<std::string>{c.question, c.question}));
    EXPECT_TRUE(ed.keep_as_text);
    ed.keep_as_text = false;
  }
  // A file that does not exist is finished without a question.
  os.Delete("T\\WEEK12._T_");
  prompter.shown.clear();
  term.Key(kKeyF2);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TicketFormTest, BadDatesAndLottoIdKeepTheUserInTheForm) {
  header.LottoId = 150;      // as a damaged or foreign header may hold it
  suite.def.DateFormat = 2;  // dd/mm/yyyy
  // One key for each of the three refusals and one answer for the final overwrite question.
  prompter.Answer("    ");
  // Moving back from the description wraps round to Tickets, then Ending, then Starting date.
  term.Keys({kKeyShiftTab, kKeyShiftTab, kKeyShiftTab});  // back to Starting date
  term.Type("31022000");                                  // 31 February
  term.Key(kKeyTab);                                      // refused: still there
  term.Key(kCtrlY);
  term.Type("01012079");  // after 2078
  term.Key(kKeyF2);       // refused
  term.Key(kCtrlY);       // no date
  // An out-of-range Lotto ID is only caught on finishing, and the cursor is then moved to that
  // field.
  term.Key(kKeyF2);       // the Lotto ID is out of range: the form goes there
  term.Keys({kCtrlY});
  term.Type("99");
  term.Key(kKeyF2);
  EXPECT_TRUE(Run());
  EXPECT_EQ(prompter.shown,
            (std::vector<std::string>{"Not a valid date: 31/02/2000, use 01/01/1900 to 31/12/2078",
                                      "Not a valid date: 01/01/2079, use 01/01/1900 to 31/12/2078",
                                      "Number out of range: 150 (from 0 to 99)",
                                      "Filename WEEK12 already exists, overwrite . . Y/n"}));
  EXPECT_EQ(header.StartDate.get(), kNoDate);
  EXPECT_EQ(header.LottoId, 99);
}

// The text editor over T\WEEK12.TXT: its frame, position line and save.
struct TicketTextEditorTest : TicketFormTest {
  TicketForm form;
  void SetUp() override {
    TicketFormTest::SetUp();
    os.PutFile("T/WEEK12.TXT", "head\r\n    1)  1  2  3  4  5  6\r\n");
    // The editor is given the form built from the fixture's header, whose ticket count of 3
    // appears in the frame's title.
    form = FormFromHeader(name, header);
  }
};

TEST_F(TicketTextEditorTest, FrameAndPositionLine) {
  // Frame 0 is the first screen and frame 2 the one after Down and End.
  term.Keys({kKeyDown, kKeyEnd, kKeyEsc});
  EditTicketText(ed, form);
  const Screen& s = term.frames.at(0);
  EXPECT_EQ(s.RowText(1).substr(0, 78),
            "\xDA" + std::string(32, '\xC4') + " 3 Tickets " + std::string(33, '\xC4') + "\xBF");
  EXPECT_EQ(s.RowText(24).substr(0, 78), "\xC0\xC4 Line: 1   Column: 1   " +
                                             std::string(29, '\xC4') + " F2 Save     ESC=Leave " +
                                             "\xD9");
  EXPECT_EQ(s.At(24, 3).attr, 126);
  EXPECT_EQ(s.At(24, 25).attr, 126);
  EXPECT_EQ(s.RowText(3).substr(1, 29), "    1)  1  2  3  4  5  6     ");
  // The second line is 24 characters long, so End puts the cursor in column 25.
  EXPECT_EQ(term.frames.at(2).RowText(24).substr(2, 23), " Line: 2   Column: 25  ");
  EXPECT_EQ(os.GetFile("T/WEEK12.TXT"), "head\r\n    1)  1  2  3  4  5  6\r\n");  // Esc: not saved
  EXPECT_TRUE(topics.empty());
}

TEST_F(TicketTextEditorTest, PositionBeyondThreeDigitsShowsItsFirstThree) {
  std::string text;
  for (int i = 0; i < 1234; ++i) text += "x\r\n";
  os.PutFile("T/WEEK12.TXT", text);
  // With 1234 lines the line number has four digits, and the position line keeps only room for
  // three.
  term.Keys({kKeyCtrlEnd, kKeyUp, kKeyEsc});
  EditTicketText(ed, form);
  EXPECT_EQ(term.frames.at(2).RowText(24).substr(2, 23), " Line: 123 Column: 1   ");
}

TEST_F(TicketTextEditorTest, F2SavesWithBackupEscLeaves) {
  // The typed text goes in at the start of the first line, where the editor opens.
  term.Type("# ");
  term.Key(kKeyF2);
  EditTicketText(ed, form);
  EXPECT_EQ(os.GetFile("T/WEEK12.TXT"), "# head\r\n    1)  1  2  3  4  5  6\r\n");
  // The file as it was before the save is kept under the .BAK name.
  EXPECT_EQ(os.GetFile("T/WEEK12.BAK"), "head\r\n    1)  1  2  3  4  5  6\r\n");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TicketTextEditorTest, ProblemsWithTheTextFormAreReported) {
  struct Case {
    const char* name;
    std::function<void()> before;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing", [&] { os.Delete("T\\WEEK12.TXT"); }, "Can not read T\\WEEK12.TXT: not found (2)"},
      {"read-only", [&] { os.SetAttr("T\\WEEK12.TXT", kAttrReadOnly); },
       "Can not save T\\WEEK12.TXT: read-only or locked (5)"},
      {"disk full", [&] { os.disk_space = 3; },
       "Can not save T\\WEEK12.TXT: the disk is full (101)"},
      {"no memory", [&] { os.free_memory = 10053; }, "Not enough memory for Memo file "},
  };
  for (const Case& c : cases) {
    // The read-only attribute from an earlier case would stop the file from being rewritten for
    // the next one.
    os.SetAttr("T\\WEEK12.TXT", 0);
    os.PutFile("T/WEEK12.TXT", "old\r\n");
    c.before();
    prompter.shown.clear();
    // A single key dismisses the one message each case expects.
    prompter.Answer(" ");
    term.Type("new");
    term.Keys({kKeyF2, kKeyEsc});  // a failed save keeps the editor open: Esc leaves it
    EditTicketText(ed, form);
    // The fake's disk and memory settings are restored before the checks, so a failed check cannot
    // affect the next case.
    os.disk_space = -1;
    os.free_memory = 412345;
    EXPECT_EQ(prompter.shown, std::vector<std::string>{c.message}) << c.name;
    // With the file deleted there is no old content left to compare against.
    if (std::string(c.name) != "missing") {
      EXPECT_EQ(os.GetFile("T/WEEK12.TXT"), "old\r\n") << c.name;
    }
    EXPECT_FALSE(os.HasFile("T/WEEK12.BAK")) << c.name;
    while (term.Pending() > 0) term.NextEvent();
  }
}

}  // namespace
}  // namespace qnt
