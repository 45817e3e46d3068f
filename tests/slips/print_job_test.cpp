// The print job: the counts and load ranges, the printing status window, the load dialog,
// the repeat question, the printer bytes of each load (against the print engine) and the
// job's behaviour on damaged ticket files and a printer that goes away.
#include "slips/print_job.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "kit/cp437.h"
#include "kit/text/pad.h"
#include "platform/fake/fake_platform.h"
#include "qnt05_fixture.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

const std::string kFile = "T\\WEEK12._T_";

// Turns box-drawing text into one byte a character through UnicodeToCp437, so expected window rows
// can be compared byte for byte with the screen's row text.
std::string Cp437(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out.push_back(static_cast<char>(UnicodeToCp437(c)));
  return out;
}

// The inner row of the status window as the user sees it: 73 columns with texts placed at
// window-relative columns.
struct WindowRow {
  // Starts as 73 spaces, the width returned by Inner, so an expected row and a screen row are the
  // same length.
  std::string text = std::string(73, ' ');
  WindowRow& At(int col, const std::string& s) {
    // Columns are 1-based, so At(2, "Desc.: ") writes from index 1; replace swaps exactly s.size()
    // characters, which keeps the row at 73 as long as the text fits.
    text.replace(static_cast<size_t>(col - 1), s.size(), s);
    return *this;
  }
};

struct PrintJobTest : SuiteFixture {
  SlipDriver driver = TestDriver();  // 5 ticket rows of one ticket: two bet slips take 10
  // The job is given this same engine and driver, so the wait_key hook set in SetUp counts the
  // keys the job's printer problems wait for.
  PrintEngine engine{suite, driver};
  PrintJob job{suite, con, engine, driver};
  TicketHeader header{};
  std::vector<TicketRecord> tickets;
  int keys_waited = 0;

  void SetUp() override {
    // Port 1 with no QNT_LPT1 set sends the loads to LPT1.PRN, which Printed reads back.
    suite.def.PrinterPort = 1;
    engine.wait_key = [this] { ++keys_waited; };
  }
  // Writes T\WEEK12._T_ with `n` tickets (or the given ones) and keeps its header.
  void File(int n, TicketFileSpec spec = {}) {
    // Tickets already set by the test are kept and `n` is ignored, so a test can alter tickets
    // before writing the file and Load still works on the altered ones.
    if (tickets.empty()) tickets = NumberedTickets(n, spec.per_ticket);
    // The default title is replaced by "Week 12", the text the status window shows after "Desc.:
    // ".
    spec.title = spec.title == "Tickets" ? "Week 12" : spec.title;
    std::string bytes = TicketFileBytes(spec, tickets);
    os.PutFile("T/WEEK12._T_", bytes);
    // The header is copied from the written bytes, so it stays as it was even if the test later
    // damages or deletes the file.
    std::memcpy(&header, bytes.data(), sizeof header);
  }
  void Answers(const std::string& a) { prompter.Answer(a); }
  bool Run() { return job.PrintTicketFile(kFile, header); }

  // The bytes the engine makes of tickets [from, to) of `tickets` as one load.
  std::string Load(size_t from, size_t to) {
    // A separate engine on the same suite and driver gives the expected bytes, so the comparison
    // does not depend on any state the job left in its own engine.
    PrintEngine ref(suite, driver);
    ref.BuildCells();
    ref.FillSlipImage(false);
    ref.MarkTickets(std::span<const TicketRecord>(tickets.data() + from, to - from));
    // The rows passed here match the job's loads, so a load of fewer tickets still prints every
    // row, with blank cells for the missing tickets.
    return ref.LoadBytes(driver.RowsUsed);
  }
  std::string Printed() const { return os.GetFile("LPT1.PRN"); }

  // The screens on which the load dialog waited for a key.
  std::vector<Screen> DialogScreens() const {
    std::vector<Screen> out;
    for (const Screen& s : term.frames)
      if (s.RowText(18).find("Load the Bet Slips") != std::string::npos) out.push_back(s);
    return out;
  }
  static std::string Inner(const Screen& s, int windowRow) {
    // Window row r lies on screen row 3 + r, and window column 1 is screen index 3, so this
    // returns the 73 inner columns.
    return s.RowText(3 + windowRow).substr(3, 73);
  }
  static std::string Value(const Screen& s, int windowRow, int col, int width) {
    // Uses the same mapping as Inner: window column `col` starts at index 2 + col.
    return s.RowText(3 + windowRow)
        .substr(static_cast<size_t>(2 + col), static_cast<size_t>(width));
  }
};

// With this driver a slip holds 5 tickets. For example, 23 tickets on two slips make 2 full loads
// of 10 and a rest of 3, so 3 loads, the last one of 3 tickets, and 5 slips required.
TEST_F(PrintJobTest, Counts) {
  struct Case {
    bool one_slip;
    int32_t count;
    int per_load, full_loads, rest, loads, last_size, slips_required;
  } cases[] = {
      {false, 0, 10, 0, 0, 0, 10, 0},  {false, 7, 10, 0, 7, 1, 7, 2},
      {false, 20, 10, 2, 0, 2, 10, 4}, {false, 23, 10, 2, 3, 3, 3, 5},
      {true, 7, 5, 1, 2, 2, 2, 2},     {true, 5, 5, 1, 0, 1, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << (c.one_slip ? " one slip" : ""));
    suite.def.OneSlipLoaded = c.one_slip;
    JobCounts j = CountJob(suite.def, driver, c.count);
    EXPECT_EQ(j.tickets_per_slip, 5);
    EXPECT_EQ(j.per_load, c.per_load);
    EXPECT_EQ(j.full_loads, c.full_loads);
    EXPECT_EQ(j.rest, c.rest);
    EXPECT_EQ(j.loads, c.loads);
    EXPECT_EQ(j.LoadSize(j.loads), c.last_size);
    EXPECT_EQ(j.SlipsRequired(), c.slips_required);
  }
  driver.RowsUsed = 0;  // read as TicketRows
  EXPECT_EQ(CountJob(suite.def, driver, 7).tickets_per_slip, 5);
}

// `printed` counts the tickets up to and including this load. With 7 printed and a load of 7, the
// left slip holds 1 - 5 and the right slip 6 - 7. An empty right slip shows " - ", and with one
// slip loaded it shows " N/A ".
TEST_F(PrintJobTest, LoadRanges) {
  struct Case {
    bool one_slip;
    int64_t printed;
    int size;
    const char* left;
    const char* right;
  } cases[] = {
      {false, 7, 7, "1 - 5", "6 - 7"},  {false, 20, 10, "11 - 15", "16 - 20"},
      {false, 23, 3, "21 - 23", " - "}, {false, 25, 5, "21 - 25", " - "},
      {true, 5, 5, "1 - 5", " N/A "},   {true, 7, 2, "6 - 7", " N/A "},
  };
  for (const Case& c : cases) {
    suite.def.OneSlipLoaded = c.one_slip;
    LoadRanges r = RangesOfLoad(CountJob(suite.def, driver, 100), c.printed, c.size);
    EXPECT_EQ(r.left, c.left) << c.printed;
    EXPECT_EQ(r.right, c.right) << c.printed;
  }
}

TEST_F(PrintJobTest, CountZeroAsksForNoLoad) {
  // With no tickets there is no dialog, no question and no printer file, yet Run still returns
  // true.
  File(0);
  const Screen before = con.screen;
  EXPECT_TRUE(Run());
  EXPECT_TRUE(DialogScreens().empty());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
  EXPECT_EQ(con.screen, before) << "the status window is closed again";
}

TEST_F(PrintJobTest, SevenOfTenStatusWindowAndBytes) {
  // Different attributes for labels, values and the instruction line let the attribute checks
  // below tell the three apart.
  ColorSet colors = ColorSet::Default();
  colors.bytes[12] = 0x1A;  // labels
  colors.bytes[56] = 0x2B;  // values
  colors.bytes[4] = 0x3C;   // the instruction line
  std::memcpy(suite.def.Colors, colors.bytes, sizeof colors.bytes);
  TicketFileSpec spec;
  spec.notes = "Played on Saturday";
  File(7, spec);
  term.Key(kKeyEnter);  // O&K
  // "N" declines the repeat, so the single load is printed once.
  Answers("N");
  ASSERT_TRUE(Run());

  EXPECT_EQ(prompter.shown, std::vector<std::string>{"Repeat printing of this load?  Y/n "});
  EXPECT_EQ(Printed(), Load(0, 7));

  std::vector<Screen> dialogs = DialogScreens();
  ASSERT_EQ(dialogs.size(), 1u);
  const Screen& s = dialogs[0];
  const std::string title = " Printing Status Information ";
  // The title is centred in the 75 columns of the window's top border row.
  EXPECT_EQ(s.RowText(3).substr(2, 75).find(title), (75 - title.size()) / 2);
  const std::u32string box[] = {
      U"┌──────────────────────┬────────╥───────────────────┬─────────────────┐",
      U"│ Tickets on file:     │        ║ Already printed:  │                 │",
      U"│ Bet Slips Required:  │        ║ Left to print:    │                 │",
      U"│ Tickets on ea. Slip: │        ╟ CURRENT LOAD ─────┼─────────────────┤",
      U"│ Use left Bet Slip:   │        ║   Left  Bet Slip  │                 │",
      U"│ Use right Bet Slip:  │        ║   Right Bet Slip  │                 │",
      U"└──────────────────────┴────────╨───────────────────┴─────────────────┘",
  };
  // The vector is indexed by window row; rows 0, 1 and 10 stay all blanks.
  std::vector<WindowRow> rows(12);
  rows[2].At(2, "Desc.: ").At(9, "Week 12").At(49, "Filename: ").At(60, "WEEK12._T_");
  rows[3].At(2, "Note: ").At(8, PadRight("Played on Saturday", 65));
  for (int i = 0; i < 7; ++i) rows[4 + i].At(2, Cp437(box[i]));
  // Values start at column 27 on the left and column 56 on the right, padded to 6 characters.
  // Before this load nothing has been printed and 7 tickets are left.
  rows[5].At(27, "7     ").At(56, "0     ");
  rows[6].At(27, "2     ").At(56, "7     ");
  rows[7].At(27, "5     ");
  rows[8].At(27, "YES   ").At(56, PadRight("1 - 5", 13));
  rows[9].At(27, "YES   ").At(56, PadRight("6 - 7", 13));
  rows[11].At(2, " Line up Bet Slips and check \"ON LINE\" light on the printer ");
  for (int r = 1; r <= 11; ++r)
    EXPECT_EQ(Inner(s, r), rows[static_cast<size_t>(r)].text) << "row " << r;

  auto attr = [&](int windowRow, int col) { return s.At(3 + windowRow, 3 + col).attr; };
  EXPECT_EQ(attr(2, 2), 0x1A) << "label";
  EXPECT_EQ(attr(4, 2), 0x1A) << "box line";
  EXPECT_EQ(attr(5, 4), 0x1A) << "box text";
  EXPECT_EQ(attr(2, 9), 0x2B) << "title";
  EXPECT_EQ(attr(5, 27), 0x2B) << "count";
  EXPECT_EQ(attr(9, 56), 0x2B) << "right range";
  EXPECT_EQ(attr(11, 2), 0x3C) << "instruction";

  // The dialog below the window: its text and three buttons.
  EXPECT_EQ(s.RowText(18).substr(29, 18), "Load the Bet Slips");
  // Three 8-column buttons with 4 spaces between them fill 32 columns from index 22.
  EXPECT_EQ(s.RowText(20).substr(22, 32),
            "   OK   " + std::string(4, ' ') + " Cancel " + std::string(4, ' ') + "  Skip  ");
  EXPECT_EQ(con.screen, Screen()) << "window and dialog are gone";
}

TEST_F(PrintJobTest, TwentyOfTenIsTwoFullLoads) {
  File(20);
  // Two loads of 10 mean two dialogs and two repeat questions, each declined.
  term.Keys({kKeyEnter, kKeyEnter});
  Answers("NN");
  ASSERT_TRUE(Run());
  std::vector<Screen> dialogs = DialogScreens();
  ASSERT_EQ(dialogs.size(), 2u);
  // Before the second load, 10 tickets count as printed and 10 are left.
  EXPECT_EQ(Value(dialogs[0], 5, 56, 6), "0     ") << "Already printed";
  EXPECT_EQ(Value(dialogs[1], 5, 56, 6), "10    ");
  EXPECT_EQ(Value(dialogs[0], 6, 56, 6), "20    ") << "Left to print";
  EXPECT_EQ(Value(dialogs[1], 6, 56, 6), "10    ");
  EXPECT_EQ(Value(dialogs[1], 8, 56, 13), PadRight("11 - 15", 13));
  EXPECT_EQ(Value(dialogs[1], 9, 56, 13), PadRight("16 - 20", 13));
  EXPECT_EQ(Printed(), Load(0, 10) + Load(10, 20));
}

TEST_F(PrintJobTest, OneBetSlipLoaded) {
  // With one slip loaded a load holds 5 tickets, so 7 tickets make loads of 5 and 2, and the right
  // slip is marked NO and N/A.
  suite.def.OneSlipLoaded = 1;
  File(7);
  term.Keys({kKeyEnter, kKeyEnter});
  Answers("NN");
  ASSERT_TRUE(Run());
  std::vector<Screen> dialogs = DialogScreens();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(Value(dialogs[0], 9, 2, 32), Cp437(U"│ Use right Bet Slip:  │ NO     "));
  EXPECT_EQ(Value(dialogs[0], 8, 56, 13), PadRight("1 - 5", 13));
  EXPECT_EQ(Value(dialogs[0], 9, 56, 13), PadRight(" N/A ", 13));
  EXPECT_EQ(Value(dialogs[1], 8, 56, 13), PadRight("6 - 7", 13));
  EXPECT_EQ(Value(dialogs[1], 9, 56, 13), PadRight(" N/A ", 13));
  EXPECT_EQ(Printed(), Load(0, 5) + Load(5, 7));
}

TEST_F(PrintJobTest, CancelAtTheSecondLoadEndsTheJob) {
  File(30);
  // 30 tickets make three loads. Cancel at the second load prints nothing more and asks no second
  // question, so only the first load is printed.
  term.Keys({kKeyEnter, KeyOfChar('c')});
  Answers("N");
  ASSERT_TRUE(Run());
  EXPECT_EQ(DialogScreens().size(), 2u);
  EXPECT_EQ(prompter.shown.size(), 1u) << "no question after Cancel";
  EXPECT_EQ(Printed(), Load(0, 10));
  EXPECT_EQ(con.screen, Screen());
}

TEST_F(PrintJobTest, AnyAnswerButNRepeatsTheSameLoad) {
  File(7);
  term.Keys({kKeyEnter, kKeyEnter, kKeyEnter});
  // "Y" and Esc both repeat the load; only "N" moves on, so the first load is printed three times.
  Answers("Y\x1bN");  // "Y", then Esc, then "N"
  ASSERT_TRUE(Run());
  std::vector<Screen> dialogs = DialogScreens();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(Value(dialogs[2], 8, 56, 13), PadRight("1 - 5", 13)) << "the same load again";
  EXPECT_EQ(Printed(), Load(0, 7) + Load(0, 7) + Load(0, 7));
}

TEST_F(PrintJobTest, SkipMovesOnWithoutPrintingOrAsking) {
  File(20);
  // Skip at the first load neither prints it nor asks the question; only the second load reaches
  // the printer.
  term.Keys({KeyOfChar('s'), kKeyEnter});
  Answers("N");
  ASSERT_TRUE(Run());
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(Printed(), Load(10, 20));
}

TEST_F(PrintJobTest, LoadDialogCommands) {
  struct Case {
    const char* what;
    std::function<void(HeadlessTerminal&)> keys;
    Command command;
  } cases[] = {
      {"Enter presses the default", [](HeadlessTerminal& t) { t.Key(kKeyEnter); }, kCmdSelect},
      {"k", [](HeadlessTerminal& t) { t.Type("k"); }, kCmdSelect},
      {"Alt-C", [](HeadlessTerminal& t) { t.Key(0x2E00); }, kCmdQuit},
      {"Esc", [](HeadlessTerminal& t) { t.Key(kKeyEsc); }, kCmdQuit},
      {"S", [](HeadlessTerminal& t) { t.Type("S"); }, kCmdSkipLoad},
      {"Tab Tab Space",
       [](HeadlessTerminal& t) {
         t.Keys({kKeyTab, kKeyTab, kKeySpace});
       },
       kCmdSkipLoad},
      {"F1 shows nothing and the dialog goes on",
       [](HeadlessTerminal& t) {
         t.Keys({kKeyF1, kKeyEnter});
       },
       kCmdSelect},
      {"a click on Skip", [](HeadlessTerminal& t) { t.Click(kMouseLeft, 20, 48); }, kCmdSkipLoad},
      {"the right button", [](HeadlessTerminal& t) { t.Click(kMouseRight, 20, 48); }, kCmdQuit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // AskLoadSlips is called directly with queued input; Pending() == 0 checks that the dialog
    // consumed every queued key.
    c.keys(term);
    EXPECT_EQ(job.AskLoadSlips(), c.command);
    EXPECT_EQ(term.Pending(), 0u);
    EXPECT_EQ(con.screen, Screen()) << "the dialog is erased";
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PrintJobTest, DamagedTicketFiles) {
  struct Case {
    const char* what;
    int tickets;
    int32_t count;        // TicketCount of the header
    size_t cut;           // bytes removed from the end of the file
    int per_ticket;       // PerTicket of the header
    int printed;          // tickets printed
    const char* message;  // shown before the loads, "" for none
  } cases[] = {
      {"count larger than the tickets", 7, 10, 0, 6, 7,
       " T\\WEEK12._T_ holds 7 tickets, not 10: only those are printed "},
      {"file ends inside a record", 8, 8, 3, 6, 7,
       " T\\WEEK12._T_ holds 7 tickets, not 8: only those are printed "},
      {"no tickets at all", 0, 4, 0, 6, 0,
       " T\\WEEK12._T_ holds 0 tickets, not 4: only those are printed "},
      {"count smaller than the tickets", 7, 3, 0, 6, 3, ""},
      {"negative count", 7, -5, 0, 6, 0, ""},
      {"PerTicket 0", 7, 7, 0, 0, 7, ""},
      {"PerTicket 13", 7, 7, 0, 13, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    os.Delete("LPT1.PRN");
    prompter.shown.clear();
    // The records are always built for 6 numbers a ticket; only the header's count and PerTicket
    // byte vary.
    tickets = NumberedTickets(c.tickets, 6);
    TicketFileSpec spec;
    spec.count = c.count;
    // The driver's 6 numbers a ticket decide the record size, whatever the header says.
    std::string bytes = TicketFileBytes(spec, tickets);
    // The first byte of the file is overwritten with the PerTicket value under test.
    bytes[0] = static_cast<char>(c.per_ticket);
    // Cutting 3 bytes from 8 records leaves 7 whole ones, so 7 tickets are found against a count
    // of 8.
    bytes.resize(bytes.size() - c.cut);
    os.PutFile("T/WEEK12._T_", bytes);
    std::memcpy(&header, bytes.data(), sizeof header);
    // Keys and the "N" answer are queued only when a load will be offered; the Pending check then
    // proves none is left over.
    if (c.printed > 0) {
      term.Key(kKeyEnter);
      Answers("N");
    }
    ASSERT_TRUE(Run());
    std::vector<std::string> shown;
    // A message appears only when the file holds fewer tickets than its count. A smaller or
    // negative count silently limits what is printed.
    if (*c.message) shown.push_back(c.message);
    if (c.printed > 0) shown.push_back(kRepeatLoadQuestion);
    EXPECT_EQ(prompter.shown, shown);
    EXPECT_EQ(Printed(), c.printed > 0 ? Load(0, static_cast<size_t>(c.printed)) : "");
    EXPECT_EQ(term.Pending(), 0u);
  }
}

TEST_F(PrintJobTest, FileErrors) {
  struct Case {
    const char* what;
    std::string bytes;  // none: no file
    const char* message;
  } cases[] = {
      {"missing file", "", " Error loading T\\WEEK12._T_ (2)"},
      {"shorter than its header", std::string(50, '\0'), " Error reading T\\WEEK12._T_ (100)"},
  };
  // The header is read once from a good file of 7 tickets; each case then replaces or removes the
  // file under that stale header.
  File(7);  // the header as it was read before the file changed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.shown.clear();
    os.Delete("T\\WEEK12._T_");
    if (!c.bytes.empty()) os.PutFile("T/WEEK12._T_", c.bytes);
    ASSERT_TRUE(Run());
    EXPECT_EQ(prompter.shown, std::vector<std::string>{c.message});
    EXPECT_TRUE(DialogScreens().empty());
    // After the error is reported the platform holds no pending I/O result.
    EXPECT_EQ(os.PeekIoResult(), 0);
  }
  EXPECT_FALSE(os.HasFile("LPT1.PRN"));
}

TEST_F(PrintJobTest, NumbersAbove90MarkNothing) {
  tickets = NumberedTickets(7, 6);
  tickets[0][1] = 91;
  tickets[1][2] = 200;
  tickets[2][0] = 255;
  File(7);
  term.Key(kKeyEnter);
  Answers("N");
  ASSERT_TRUE(Run());
  // The expected load is the same tickets with the out-of-range numbers set to 0, since such
  // numbers mark no position.
  std::vector<TicketRecord> clean = tickets;
  clean[0][1] = 0;
  clean[1][2] = 0;
  clean[2][0] = 0;
  tickets = clean;
  EXPECT_EQ(Printed(), Load(0, 7));
}

TEST_F(PrintJobTest, APrinterThatGoesAwayMidJob) {
  namespace fs = std::filesystem;
  // The printer target lies inside a directory that is renamed away when the first repeat question
  // is asked, after the first load was written.
  const fs::path dir = fs::path(os.Root()) / "printer";
  fs::create_directory(dir);
  os.env["QNT_LPT1"] = (dir / "lp").string();
  File(20);
  term.Keys({kKeyEnter, kKeyEnter, kKeyEnter});
  Answers("N Y N");  // " Printer problem " takes a key too
  int asked = 0;
  prompter.on_ask = [&](const std::string& text) {
    if (text == kRepeatLoadQuestion && ++asked == 1) fs::rename(dir, fs::path(os.Root()) / "gone");
  };
  ASSERT_TRUE(Run());
  // Load 2 fails and, after the problem key, its question is answered Y; the retry fails again and
  // is then declined. This gives three dialogs and two waited keys, and only load 1 ever reaches
  // the file.
  EXPECT_EQ(prompter.shown,
            (std::vector<std::string>{kRepeatLoadQuestion, " Printer problem ", kRepeatLoadQuestion,
                                      " Printer problem ", kRepeatLoadQuestion}));
  EXPECT_EQ(keys_waited, 2);
  EXPECT_EQ(DialogScreens().size(), 3u);
  EXPECT_EQ(os.GetFile("gone/lp"), Load(0, 10));
}

}  // namespace
}  // namespace qnt
