// The ticket file selection: list lines, the filters on ticket size and top number, the
// case-blind order, the pick list on the screen, the chosen name and every message.
#include "tickets/select_list.h"

#include <gtest/gtest.h>

#include "common/screen_frame.h"
#include "platform/fake/fake_platform.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"
#include "tickets/report_copy.h"

namespace qnt {
namespace {

// Tests of the ticket file selection, each run against a fake platform. Fixture helpers write
// ticket files under T, build the filtered list with BuildFileList, or run SelectDataFile with
// keys queued on the headless terminal beforehand. The tests then check the returned name, the
// frames the terminal recorded, the help topics asked for and the prompter's messages.
// FileListLine and CopyToReport are also checked on their own. kBar is the byte that separates the
// columns of a list line.
const std::string kBar = "\xB3";
std::string Blanks(size_t n) {
  return std::string(n, ' ');
}
// A ticket file's description for these tests.
TicketFileSpec Spec(std::string title, int perTicket = 6, int topNumber = 49, int lottoId = 0,
                    bool autoCheck = false) {
  TicketFileSpec spec;
  spec.title = std::move(title);
  spec.per_ticket = perTicket;
  spec.top_number = topNumber;
  spec.lotto_id = lottoId;
  spec.auto_check = autoCheck;
  return spec;
}
// An empty or all-blank string gives "", because find_first_not_of then returns npos.
std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? "" : s.substr(i);
}

struct SelectList : SuiteFixture {
  std::vector<int> help_topics;

  // Each file holds `tickets` numbered tickets of the spec's per_ticket numbers; the default is 3.
  void Put(const std::string& name, const TicketFileSpec& spec, int tickets = 3) {
    os.PutFile("T/" + name, TicketFileBytes(spec, NumberedTickets(tickets, spec.per_ticket)));
  }
  std::vector<std::string> Names(int wanted, int highest) {
    std::vector<FileListEntry> table;
    // The returned count must match the table's size, so a caller may rely on either.
    int k = BuildFileList(suite, "T\\", "_T_", wanted, highest, table);
    EXPECT_EQ(k, static_cast<int>(table.size()));
    std::vector<std::string> names;
    for (const FileListEntry& e : table) names.push_back(e.name);
    return names;
  }
  // The defaults of 6 numbers and a top of 49 match the built-in lotto; the help callback records
  // each topic asked for.
  bool Select(std::string& name, int wanted = 6, int highest = 49) {
    return SelectDataFile(
        suite, con, [this](int t) { help_topics.push_back(t); }, name, kKindTicket, wanted,
        highest);
  }
};

TEST_F(SelectList, LineLayout) {
  struct Case {
    const char* what;
    TicketFileSpec spec;
    int32_t count;
    const char* file;
    std::string line;
  } cases[] = {
      {"auto check on the current lotto", Spec("Week 12", 6, 49, 0, true), 123, "WEEK12._T_",
       "Week 12" + Blanks(13) + " " + kBar + "  123  " + kBar + " X " + kBar + Blanks(6) +
           "WEEK12._T_"},
      {"auto check on another lotto", Spec("Week 12", 6, 49, 7, true), 5, "W._T_",
       "Week 12" + Blanks(14) + kBar + "   5   " + kBar + " - " + kBar + Blanks(11) + "W._T_"},
      {"no auto check; leading blanks and control characters go", Spec(" \x01\t Spring"), 1234,
       "SPRING12._T_",
       "Spring" + Blanks(15) + kBar + " 1234  " + kBar + " - " + kBar + Blanks(4) + "SPRING12._T_"},
      {"a full title and a count of 7 digits", Spec("ABCDEFGHIJKLMNOPQRST", 6, 49, 0, true),
       1234567, "X._T_",
       "ABCDEFGHIJKLMNOPQRST " + kBar + "1234567" + kBar + " X " + kBar + Blanks(11) + "X._T_"},
  };
  const LottoHeader current = LottoHeader::BuiltIn();  // LottoId 0
  // Every line is 50 characters: a title field of 21, a bar, a count of 7, a bar, an auto field of
  // 3, a bar, then the name right-aligned in 16. For "Week 12" that is 7 + 13 + 1 = 21 before the
  // first bar. Auto shows X only when auto check is on and the file's lotto id matches the current
  // lotto's, as the first two cases show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TicketHeader h = MakeTicketHeader(c.spec, 0);
    h.TicketCount.set(c.count);
    std::string line = FileListLine(h, c.file, current);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 50u);
  }
}

TEST_F(SelectList, FiltersOnTicketSizeAndTopNumber) {
  Put("SIX._T_", Spec("six"));
  Put("SEVEN._T_", Spec("seven", 7));
  Put("TOP54._T_", Spec("top 54", 6, 54));

  // The built-in lotto of qnt05 plays 6 numbers a ticket, no more and no less.
  EXPECT_EQ(Names(6, 49), std::vector<std::string>{"SIX._T_"});
  // A file whose top number is above `highest` is left out: at 49, TOP54 is dropped; at 54, both
  // files stay.
  EXPECT_EQ(Names(6, 54), (std::vector<std::string>{"SIX._T_", "TOP54._T_"}));
  EXPECT_EQ(Names(7, 49), std::vector<std::string>{"SEVEN._T_"});

  // A lotto of 6 to 9 numbers a ticket lists every size; the top number still filters.
  suite.lotto.MinPerTicket = 6;
  // With a per-ticket range of 6 to 9, the 7-number file passes although 6 were wanted. "seven"
  // sorts before "six" by title.
  suite.lotto.MaxPerTicket.set(9);
  EXPECT_EQ(Names(6, 49), (std::vector<std::string>{"SEVEN._T_", "SIX._T_"}));
  EXPECT_EQ(Names(6, 54), (std::vector<std::string>{"SEVEN._T_", "SIX._T_", "TOP54._T_"}));
}

TEST_F(SelectList, SortedWithoutRegardToCase) {
  Put("B._T_", Spec("Banana"));
  Put("C._T_", Spec("cherry"));
  Put("A._T_", Spec("apple"));
  Put("D._T_", Spec("Apple"));  // equal but for case: directory order stays
  // Order is by title ignoring case: apple, Apple, Banana, cherry. The two equal titles keep
  // directory order, A before D.
  EXPECT_EQ(Names(6, 49), (std::vector<std::string>{"A._T_", "D._T_", "B._T_", "C._T_"}));
}

TEST_F(SelectList, LeavesOutFilesWithoutAWholeHeader) {
  Put("GOOD._T_", Spec("good"));
  // These are too short for a header: 119 bytes, an empty file, and a directory named like a
  // ticket file.
  os.PutFile("T/SHORT._T_", std::string(119, '\x06'));
  os.PutFile("T/EMPTY._T_", "");
  os.MakeDirs("T/DIR._T_");
  EXPECT_EQ(Names(6, 49), std::vector<std::string>{"GOOD._T_"});
  EXPECT_EQ(os.PeekIoResult(), 0) << "the failed reads leave no error behind";
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SelectList, PickListScreenAndChoice) {
  // Keys run in order once the list is up: Down to the second line, F1 for help topic 31, then
  // Enter to pick it.
  Put("ZETA._T_", Spec("zeta", 6, 49, 0, true), 20);
  Put("ALPHA._T_", Spec("Alpha"), 7);
  Put("LONGNAME._T_", Spec("middle"), 3);
  term.Key(kKeyDown);
  term.Key(kKeyF1);
  term.Key(kKeyEnter);
  std::string name = "OLD";
  ASSERT_TRUE(Select(name));
  EXPECT_EQ(name, "LONGNAME._T_") << "a 12-character name comes back whole";
  EXPECT_EQ(help_topics, std::vector<int>{31});

  const Screen& s = term.frames.at(0);
  // The frame one cell outside columns 12..67, rows 5..22, with its two headers.
  std::string title = " SELECT TICKETS (3 files) ";
  // The 58 cells from column 11 hold the frame; the 26-character title is centred at offset (58 -
  // 26) / 2 = 16.
  EXPECT_EQ(s.RowText(4).substr(10, 58).find(title), (58 - title.size()) / 2);
  std::string columns = " Description          Tickets Auto     Filename  ";
  EXPECT_EQ(s.RowText(23).substr(10, 58).find(columns), (58 - columns.size()) / 2);
  const char* names[] = {"ALPHA._T_", "LONGNAME._T_", "ZETA._T_"};
  const char* lines[] = {
      "Alpha                \xB3   7   \xB3 - \xB3       ALPHA._T_",
      "middle               \xB3   3   \xB3 - \xB3    LONGNAME._T_",
      "zeta                 \xB3  20   \xB3 X \xB3        ZETA._T_",
  };
  for (int i = 0; i < 3; ++i) {
    // Items fill columns 12 to 67: 3 blanks, the 50-character line, 3 blanks.
    std::string item = s.RowText(5 + i).substr(11, 56);
    EXPECT_EQ(item, "   " + std::string(lines[i]) + "   ") << "row " << 5 + i;
    // The name stands in the 12 characters from position 42 of the item.
    EXPECT_EQ(TrimLeft(item.substr(41, 12)), names[i]);
  }
  EXPECT_EQ(s.RowText(8).substr(11, 56), std::string(56, ' '));
  // The first frame is taken before Down acts, so row 5 still carries the selected colour.
  EXPECT_EQ(s.At(5, 12).attr, s.Pick(ColorSet::Default().Pair(kRoleSelected)));
  EXPECT_EQ(s.At(6, 12).attr, s.Pick(ColorSet::Default().Pair(kRoleText)));
  // After the choice the console's screen is back as it was before the list.
  EXPECT_EQ(con.screen.RowText(5), Screen().RowText(5)) << "the list is erased";
}

TEST_F(SelectList, LeavingTheListKeepsTheName) {
  Put("A._T_", Spec("a"));
  term.Key(kKeyEsc);
  std::string name = "KEEP";
  // Esc gives false and leaves the caller's name untouched.
  EXPECT_FALSE(Select(name));
  EXPECT_EQ(name, "KEEP");
}

TEST_F(SelectList, HostNamesLongerThanDosNamesComeBackWhole) {
  Put("my_tickets_2024._T_", Spec("long"));
  term.Key(kKeyEnter);
  std::string name;
  ASSERT_TRUE(Select(name));
  EXPECT_EQ(name, "my_tickets_2024._T_");
}

TEST_F(SelectList, Messages) {
  std::string name = "KEEP";
  // A missing T directory and an empty one both give the same message, once per call: three in
  // all.
  EXPECT_FALSE(Select(name)) << "no T directory";
  EXPECT_FALSE(Select(name, 7)) << "still none";
  os.MakeDirs("T");
  EXPECT_FALSE(Select(name));
  EXPECT_EQ(prompter.shown, std::vector<std::string>(3, " Sorry, no T\\*._T_ files found "));

  prompter.shown.clear();
  Put("SEVEN._T_", Spec("Tickets", 7));
  // Files exist but none fits 6 numbers, so a different message appears and no frame is drawn.
  EXPECT_FALSE(Select(name, 6));
  EXPECT_EQ(prompter.shown, std::vector<std::string>{"No files/No suitable files available"});
  EXPECT_EQ(name, "KEEP");
  EXPECT_TRUE(term.frames.empty()) << "no list was shown";
}

TEST(CopyToReport, CopiesOrSaysItCannot) {
  FakePlatform os;
  ScriptedPrompter prompter;
  Suite suite{os, &prompter};
  os.PutFile("T/WEEK.TXT", "tickets\r\n");
  os.PutFile("QUINTRA.REP", "old report\r\n");
  EXPECT_TRUE(CopyToReport(suite, "T\\WEEK.TXT", "QUINTRA.rep"));
  EXPECT_EQ(os.GetFile("QUINTRA.REP"), "tickets\r\n");
  EXPECT_TRUE(prompter.shown.empty());

  EXPECT_FALSE(CopyToReport(suite, "T\\MISSING.TXT", "QUINTRA.rep"));
  // With only 3 bytes of disk space, the 5000-byte copy fails.
  os.disk_space = 3;
  os.PutFile("T/BIG.TXT", std::string(5000, 'x'));
  EXPECT_FALSE(CopyToReport(suite, "T\\BIG.TXT", "QUINTRA.rep"));
  EXPECT_EQ(prompter.shown, (std::vector<std::string>{"Can not copy T\\MISSING.TXT to QUINTRA.rep",
                                                      "Can not copy T\\BIG.TXT to QUINTRA.rep"}));
  EXPECT_EQ(os.GetFile("QUINTRA.REP"), "tickets\r\n") << "a failed copy leaves the old report";
}

}  // namespace
}  // namespace qnt
