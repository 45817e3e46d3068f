#include "tickets/ticket_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

using Numbers = std::vector<int>;
using Lines = std::vector<std::string>;

const char kTicketFile[] = "T\\WEEK12._T_";
const char kTicketHost[] = "T/WEEK12._T_";
const char kTextFile[] = "T\\WEEK12.TXT";
const char kTextHost[] = "T/WEEK12.txt";  // the name WriteTicketText gives it

TicketHeader Header(int perTicket, int count, int top = 49) {
  TicketHeader h{};
  h.PerTicket = static_cast<uint8_t>(perTicket);
  h.TopNumber = static_cast<uint8_t>(top);
  h.LottoId = 7;
  h.Title.set("Week twelve");
  h.Notes.set("Saturday draw");
  h.TicketCount.set(count);
  h.Unused5[2] = 0xA5;  // bytes not used by the suite travel unchanged
  return h;
}

std::string Record(const Numbers& n, int perTicket) {
  std::string r(TicketRecordSize(perTicket), '\0');
  for (size_t i = 0; i < n.size(); ++i) r[i] = static_cast<char>(n[i]);
  return r;
}

std::string FileBytes(const TicketHeader& h, const std::vector<Numbers>& tickets) {
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  for (const Numbers& t : tickets) bytes += Record(t, h.PerTicket);
  return bytes;
}

// Tickets of distinct numbers in no order, every seventh one short.
std::vector<Numbers> SomeTickets(int count, int perTicket, int top = 49) {
  std::vector<Numbers> out;
  unsigned seed = 12345;
  for (int i = 0; i < count; ++i) {
    int n = (i % 7 == 3) ? std::max(1, perTicket - 2) : perTicket;
    Numbers t;
    while (static_cast<int>(t.size()) < n) {
      seed = seed * 1103515245u + 12345u;
      int x = static_cast<int>((seed >> 16) % static_cast<unsigned>(top)) + 1;
      if (std::find(t.begin(), t.end(), x) == t.end()) t.push_back(x);
    }
    out.push_back(t);
  }
  return out;
}

std::vector<Numbers> Sorted(std::vector<Numbers> tickets) {
  for (Numbers& t : tickets) std::sort(t.begin(), t.end());
  return tickets;
}

Lines SplitCrLf(const std::string& text) {
  Lines out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(text.substr(at) + "<no line end>");
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

std::string Join(const Lines& lines, const std::string& end = "\r\n") {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

struct TicketTextTest : SuiteFixture {
  TicketList list;

  void SetUp() override { os.MakeDirs("T"); }

  std::set<std::string> TicketDir() {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(os.Root() + "/T")) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
};

TEST_F(TicketTextTest, TextFormLayout) {
  TicketHeader h = Header(6, 4);
  h.AutoCheck = 1;
  h.StartDate.set(33676);
  h.EndDate.set(33682);
  os.PutFile(
      kTicketHost,
      FileBytes(h,
                {{41, 3, 12, 28, 33, 9}, {1, 2, 3, 4, 5, 6}, {49, 7}, {10, 20, 30, 40, 45, 44}}));
  ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(SplitCrLf(os.GetFile(kTextHost)),
            (Lines{std::string(33, ' ') + "Testing Lotto" + std::string(34, ' '),
                   "Week twelve    Filename: WEEK12._T_", "Notes: Saturday draw",
                   "Automatic checking set for draws from 03/15/1992 to 03/21/1992",
                   "Date: 03/15/1992", std::string(80, '-'),
                   "    1)  3  9 12 28 33 41     2)  1  2  3  4  5  6     3)  7 49" +
                       std::string(13, ' '),
                   "    4) 10 20 30 40 44 45 ", std::string(kTicketTextNotice)}));

  // Without automatic checking its line is left out; an empty list still closes the text.
  h.AutoCheck = 0;
  ASSERT_TRUE(WriteTicketText(suite, {}, h, kTicketFile));
  EXPECT_EQ(SplitCrLf(os.GetFile(kTextHost)),
            (Lines{std::string(33, ' ') + "Testing Lotto" + std::string(34, ' '),
                   "Week twelve    Filename: WEEK12._T_", "Notes: Saturday draw",
                   "Date: 03/15/1992", std::string(80, '-'), "", std::string(kTicketTextNotice)}));
}

// A title or notes holding line ends or other control characters: each heading line stays
// one line that holds letters (the control characters show as blanks), so the text comes
// back to the same ticket file, header bytes and all.
TEST_F(TicketTextTest, ControlCharactersInTheHeadingKeepItsLines) {
  struct Case {
    std::string title;
    std::string notes;
    std::string title_line;  // the second line of the text, up to "    Filename: "
    std::string notes_line;
  };
  const std::vector<Case> cases = {
      {"Week twelve", "first\r\n12 34 45", "Week twelve", "Notes: first  12 34 45"},
      {"Week twelve", "1 2 3\n4 5 6", "Week twelve", "Notes: 1 2 3 4 5 6"},
      {"Week twelve", "7 8 9\r10 11 12", "Week twelve", "Notes: 7 8 9 10 11 12"},
      {"12\r\n13 14 15", "", "12  13 14 15", "Notes: "},
      {"\n", "\r\n", " ", "Notes:   "},
      {"tab\there", "form\ffeed\x1a end\x7f", "tab here", "Notes: form feed  end "},
      {std::string("nul\0byte", 8), "", "nul byte", "Notes: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.title + "|" + c.notes));
    TicketHeader h = Header(6, 2);
    h.Title.set(c.title);
    h.Notes.set(c.notes);
    const std::string bytes = FileBytes(h, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    os.PutFile(kTicketHost, bytes);
    prompter.shown.clear();
    ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
    const Lines lines = SplitCrLf(os.GetFile(kTextHost));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.title_line + "    Filename: WEEK12._T_");
    EXPECT_EQ(lines[2], c.notes_line);
    EXPECT_TRUE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
    EXPECT_TRUE(prompter.shown.empty()) << ::testing::PrintToString(prompter.shown);
    EXPECT_TRUE(os.GetFile(kTicketHost) == bytes);
  }
}

TEST_F(TicketTextTest, PieceWidths) {
  struct Case {
    int perTicket;
    Numbers ticket;
    int seq;
    int width;
    std::string piece;
  };
  Numbers twelve = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  const std::vector<Case> cases = {
      {3, {41, 3, 12}, 1, 16, "    1)  3 12 41 "},
      {6, {3, 9, 12, 28, 33, 41}, 15, 25, "   15)  3  9 12 28 33 41 "},
      {6, {7}, 2, 25, "    2)  7" + std::string(16, ' ')},  // zeros are never written
      {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 3, 40, "    3)  1  2  3  4  5  6  7  8  9 10 11 "},
      // 42 characters against a width of 40: written whole.
      {12, twelve, 1, 40, "    1)  1  2  3  4  5  6  7  8  9 10 11 12"},
      {1, {90}, 123456, 10, "123456) 90"},
      // A number twice stays twice; numbers of every size sort by value.
      {6, {9, 200, 9, 64, 63, 1}, 7, 25, "    7)  1  9  9 63 64200 "},
      {4, {255, 128, 127, 65}, 99999, 19, "99999) 65127128255 "},
  };
  for (const Case& c : cases) {
    TicketRecord t{};
    for (size_t i = 0; i < c.ticket.size(); ++i) t[i] = static_cast<uint8_t>(c.ticket[i]);
    std::string out;
    AppendTicketPiece(out, t, c.seq, c.perTicket);
    EXPECT_EQ(TicketPieceWidth(c.perTicket), c.width) << c.perTicket;
    EXPECT_EQ(out, c.piece) << c.perTicket;
  }
}

TEST_F(TicketTextTest, TwoPiecesALineAboveSixNumbers) {
  TicketHeader h = Header(7, 5);
  std::vector<Numbers> tickets = SomeTickets(5, 7);
  ASSERT_TRUE(WriteTicketText(suite, {}, h, kTicketFile));  // replaced below
  os.PutFile(kTicketHost, FileBytes(h, tickets));
  ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
  Lines lines = SplitCrLf(os.GetFile(kTextHost));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5].substr(0, 6), "    1)");
  EXPECT_EQ(lines[5].substr(28, 6), "    2)");
  EXPECT_EQ(lines[5].size(), 56u);
  EXPECT_EQ(lines[6].substr(0, 6), "    3)");
  EXPECT_EQ(lines[7].substr(0, 6), "    5)");
  EXPECT_EQ(lines[7].size(), 28u);
}

// A page is closed after the line of tickets that takes it past ReportPageLines: the
// notice, a form feed, "Page n" right-aligned and an empty line; the counter restarts at 2.
TEST_F(TicketTextTest, PageBreaksAtTheEndOfTicketLines) {
  TicketHeader h = Header(6, 10);
  os.PutFile(kTicketHost, FileBytes(h, SomeTickets(10, 6)));
  suite.def.ReportPageLines = 6;
  ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
  Lines lines = SplitCrLf(os.GetFile(kTextHost));
  const std::string notice(kTicketTextNotice);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5].substr(0, 6), "    1)");
  EXPECT_EQ(lines[6].substr(0, 6), "    4)");
  EXPECT_EQ(lines[7], notice);
  EXPECT_EQ(lines[8], "\f");
  EXPECT_EQ(lines[9], std::string(74, ' ') + "Page 2");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11].substr(0, 6), "    7)");
  EXPECT_EQ(lines[12].substr(0, 6), "   10)");
  EXPECT_EQ(lines[13], notice);

  // One line a page: every line of tickets is whole and followed by a page break.
  suite.def.ReportPageLines = 1;
  ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
  lines = SplitCrLf(os.GetFile(kTextHost));
  int pages = 1;
  for (size_t i = 6; i < lines.size(); ++i) {
    if (lines[i] != notice) continue;
    if (i + 1 == lines.size()) break;
    ++pages;
    EXPECT_EQ(lines[i - 1].size(), 75u) << "a page ends inside a line of tickets at " << i;
    EXPECT_EQ(lines[i + 2], std::string(80 - 6, ' ') + "Page " + std::to_string(pages));
  }
  EXPECT_EQ(pages, 4);

  // 0: no paging at all.
  suite.def.ReportPageLines = 0;
  ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
  EXPECT_EQ(os.GetFile(kTextHost).find('\f'), std::string::npos);
  EXPECT_EQ(SplitCrLf(os.GetFile(kTextHost)).size(), 10u);
}

// A text written from a valid file converts back to the same tickets (their numbers now
// ascending), whatever the ticket size, paging and automatic-checking line.
TEST_F(TicketTextTest, WrittenTextConvertsBackToTheSameTickets) {
  struct Case {
    int perTicket;
    int count;
    int pageLines;
    bool autoCheck;
  };
  const std::vector<Case> cases = {
      {1, 8, 0, false},
      {3, 31, 7, true},
      {6, 50, 1, false},
      {6, 3, 2, true},
      {7, 21, 9, false},
      {11, 9, 3, true},
      {12, 13, 5, false},
      {6, 0, 4, false},
      // Labels that fill their five columns or more, against pieces that fill theirs.
      {12, 10003, 60, false},
      {6, 100004, 0, false},
  };
  os.free_memory = int64_t{1} << 32;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PerTicket " << c.perTicket << ", " << c.count
                                      << " tickets, " << c.pageLines << " lines a page");
    TicketHeader h = Header(c.perTicket, c.count, c.perTicket == 12 ? 90 : 49);
    h.AutoCheck = c.autoCheck;
    std::vector<Numbers> tickets = SomeTickets(c.count, c.perTicket, h.TopNumber);
    os.PutFile(kTicketHost, FileBytes(h, tickets));
    suite.def.ReportPageLines = static_cast<uint8_t>(c.pageLines);
    prompter.shown.clear();
    ASSERT_TRUE(TicketFileToText(suite, list, h, kTicketFile));
    EXPECT_TRUE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
    EXPECT_TRUE(prompter.shown.empty()) << ::testing::PrintToString(prompter.shown);
    EXPECT_TRUE(os.GetFile(kTicketHost) == FileBytes(h, Sorted(tickets)));
    EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.txt"}));
  }
}

// Hand-edited texts: what the reader takes, what the checks say, and what becomes of the
// ticket file. Whenever the text does not stand, the old file stays byte for byte.
TEST_F(TicketTextTest, EditedTextsAndTheirChecks) {
  struct Case {
    const char* what;
    int count;  // TicketCount of the header
    std::string text;
    std::string answers;  // a key for each message, then the answer to the question
    bool result;
    Lines shown;
    std::vector<Numbers> written;  // empty: the old file is kept
  };
  const std::string heading =
      "Week twelve    Filename: WEEK12._T_\r\n" + std::string(80, '-') + "\r\n";
  const std::vector<Case> cases = {
      {"forgiving layout",
       3,
       heading +
           "Week 12: 1 2 3 4 5 6\r\n1) 5 17 23, 31-42 49\r\n7 8 9 10 11 12 13 14 15 16 17 18\r\n",
       "",
       true,
       {},
       {{5, 17, 23, 31, 42, 49}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}}},
      {"short ticket and 123",
       4,
       "1) 1 2 3 4 5 6  2) 7 8 9 10 11 12\r\n3) 4 5\r\n\r\n4) 123\r\n",
       "",
       true,
       {},
       {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {4, 5}, {12, 3}}},
      {"5 0 passes",
       4,
       "1) 5 0 2) 1 2 3 3) 4 5 6\r\n7 8 9\r\n",
       "",
       true,
       {},
       {{5, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"number too big, edit again",
       3,
       heading + "1) 1 2 3 4 5 6\r\n2) 50 8 9 3) 7 1 2\r\n",
       "  Y",
       false,
       {"Number too big line 4 50>49", "Error -> line=4 ticket=1", "Edit again  Y/n"},
       {}},
      {"one ticket short, not edited again",
       4,
       "1 2 3\r\n4 5 6\r\n7 8 9\r\n",
       " N",
       true,
       {"Error = 3 ticket(s), expected 4", "Edit again  Y/n"},
       {}},
      {"0 5 fails, reading stops after the line",
       4,
       "1) 0 5  2) 1 2\r\n3) 4 5 50\r\n",
       "   \x1b",
       false,
       {"Number too small line 1", "Error -> line=1 ticket=1", "Error = 2 ticket(s), expected 4",
        "Edit again  Y/n"},
       {}},
      {"duplicate",
       4,
       "1) 1 2 3 4) 5 6 7 2) 9 9 8) 1 1 1",
       "    n",
       true,
       {"Number duplicated line 1", "Error -> line=1 ticket=3", "More than three tickets on line 1",
        "Error = 3 ticket(s), expected 4", "Edit again  Y/n"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TicketHeader h = Header(6, c.count);
    const std::string original = FileBytes(h, SomeTickets(c.count, 6));
    os.PutFile(kTicketHost, original);
    os.PutFile("T/WEEK12.TXT", c.text);
    prompter = ScriptedPrompter(c.answers);
    EXPECT_EQ(TextToTicketFile(suite, h, kTicketFile, kTextFile), c.result);
    EXPECT_EQ(prompter.shown, c.shown);
    if (c.written.empty()) {
      EXPECT_TRUE(os.GetFile(kTicketHost) == original);
    } else {
      EXPECT_TRUE(os.GetFile(kTicketHost) == FileBytes(h, c.written));
    }
    // The text keeps the user's edits; no temporary file is left behind.
    EXPECT_EQ(os.GetFile("T/WEEK12.TXT"), c.text);
    EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.TXT"}));
  }
}

// Line ends of every kind, binary bytes, a missing last line end and a line longer than
// 255 characters (its rest is not read) all read as the same tickets.
TEST_F(TicketTextTest, TextsInAnyShape) {
  TicketHeader h = Header(6, 3);
  const std::vector<Numbers> want = {
      {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}};
  const Lines lines = {"Heading line", "1) 1 2 3 4 5 6", "\x01\x80\xff\x1a",
                       "2) 7 8 9 10 11 12" + std::string(240, ' ') + "19 20",
                       std::string("\0\t", 2) + "3) 13 14 15 16 17 18"};
  const std::vector<std::string> texts = {Join(lines, "\r\n"), Join(lines, "\n"), Join(lines, "\r"),
                                          Join(lines, "\r\n").substr(0, Join(lines).size() - 2)};
  for (const std::string& text : texts) {
    os.PutFile("T/WEEK12.TXT", text);
    prompter.shown.clear();
    EXPECT_TRUE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
    EXPECT_TRUE(prompter.shown.empty()) << ::testing::PrintToString(prompter.shown);
    EXPECT_TRUE(os.GetFile(kTicketHost) == FileBytes(h, want)) << ::testing::PrintToString(text);
  }
}

TEST_F(TicketTextTest, FileErrorsLeaveTheTicketFileAlone) {
  TicketHeader h = Header(6, 200);
  std::vector<Numbers> tickets = SomeTickets(200, 6);
  const std::string original = FileBytes(h, SomeTickets(200, 6, 40));
  os.PutFile(kTicketHost, original);
  // One ticket a line, each behind its label.
  std::string text;
  for (size_t i = 0; i < tickets.size(); ++i) {
    text += std::to_string(i + 1) + ")";
    for (int x : tickets[i]) text += " " + std::to_string(x);
    text += "\r\n";
  }
  os.PutFile("T/WEEK12.TXT", text);

  // The disk fills up while the new ticket file is written.
  os.disk_space = 600;
  EXPECT_FALSE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
  EXPECT_EQ(prompter.shown, (Lines{"ASC01-5 Error in binary file T\\WEEK12._T_"}));
  EXPECT_TRUE(os.GetFile(kTicketHost) == original);
  EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.TXT"}));

  // The new file cannot be put in place.
  os.disk_space = -1;
  os.fail_rename = true;
  prompter.shown.clear();
  EXPECT_FALSE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
  EXPECT_EQ(prompter.shown, (Lines{"ASC01-5 Error in binary file T\\WEEK12._T_"}));
  EXPECT_TRUE(os.GetFile(kTicketHost) == original);
  EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.TXT"}));
  os.fail_rename = false;

  // No text form; a ticket file that cannot be created (a missing directory, a read-only
  // file, as DOS refused it).
  prompter.shown.clear();
  EXPECT_FALSE(TextToTicketFile(suite, h, kTicketFile, "T\\NONE.TXT"));
  EXPECT_FALSE(TextToTicketFile(suite, h, "Q\\WEEK12._T_", kTextFile));
  ASSERT_EQ(os.SetAttr(kTicketFile, kAttrReadOnly), 0);
  EXPECT_FALSE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
  ASSERT_EQ(os.SetAttr(kTicketFile, 0), 0);
  EXPECT_EQ(prompter.shown,
            (Lines{"ASC01-4 File error T\\NONE.TXT", "ASC01 File error Q\\WEEK12._T_",
                   "ASC01 File error T\\WEEK12._T_"}));
  EXPECT_TRUE(os.GetFile(kTicketHost) == original);

  // With all of that mended the same text stands.
  prompter.shown.clear();
  EXPECT_TRUE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(os.GetFile(kTicketHost) == FileBytes(h, tickets));
}

TEST_F(TicketTextTest, TextFormThatCannotBeWritten) {
  TicketHeader h = Header(6, 300);
  os.PutFile(kTicketHost, FileBytes(h, SomeTickets(300, 6)));
  os.PutFile(kTextHost, "the user's earlier text");
  os.disk_space = 1000;
  EXPECT_FALSE(TicketFileToText(suite, list, h, kTicketFile));
  EXPECT_EQ(prompter.shown, (Lines{"ASC03 File error T\\WEEK12.txt (101)"}));
  EXPECT_EQ(os.GetFile(kTextHost), "the user's earlier text");
  EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.txt"}));

  os.disk_space = -1;
  prompter.shown.clear();
  EXPECT_FALSE(WriteTicketText(suite, {}, h, "Q\\WEEK12._T_"));
  EXPECT_EQ(prompter.shown, (Lines{"ASC03 File error Q\\WEEK12.txt"}));
}

TEST_F(TicketTextTest, FetchIdReadsTheHeader) {
  TicketHeader h = Header(6, 2);
  os.PutFile(kTicketHost, FileBytes(h, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
  TicketHeader got;
  std::memset(&got, 0x55, sizeof got);
  ASSERT_TRUE(ASC_FetchID(suite, got, kTicketFile));
  EXPECT_TRUE(SameBytes(got, h));
  EXPECT_TRUE(prompter.shown.empty());

  // Missing and short files: the error number, the name and the open files; header zero.
  const TicketHeader zero{};
  os.PutFile("T/SHORT._T_", FileBytes(h, {}).substr(0, 119));
  EXPECT_FALSE(ASC_FetchID(suite, got, "T\\NOPE._T_"));
  EXPECT_TRUE(SameBytes(got, zero));
  EXPECT_FALSE(ASC_FetchID(suite, got, "T\\SHORT._T_"));
  EXPECT_TRUE(SameBytes(got, zero));
  ASSERT_EQ(prompter.shown.size(), 2u);
  int open = os.OpenFileCount();
  EXPECT_EQ(prompter.shown[0], "2 ASC_FetchID  error T\\NOPE._T_ f=" + std::to_string(open));
  EXPECT_EQ(prompter.shown[1], "100 ASC_FetchID  error T\\SHORT._T_ f=" + std::to_string(open));

  // The count is the program's real one: a file held open shows.
  int handle = -1;
  ASSERT_EQ(os.Open(kTicketFile, OpenMode::kRead, handle), 0);
  prompter.shown.clear();
  ASC_FetchID(suite, got, "T\\NOPE._T_");
  os.Close(handle);
  EXPECT_EQ(prompter.shown,
            (Lines{"2 ASC_FetchID  error T\\NOPE._T_ f=" + std::to_string(open + 1)}));
}

TEST_F(TicketTextTest, UnusableTicketSizeIsRefused) {
  for (int k : {0, 13}) {
    SCOPED_TRACE(k);
    TicketHeader h = Header(k, 1);
    os.PutFile(kTicketHost, FileBytes(h, {{1, 2, 3}}));
    os.PutFile("T/WEEK12.TXT", "1 2 3\r\n");
    const std::string original = os.GetFile(kTicketHost);
    const std::string message =
        "Numbers per ticket must be 1 to 12: T\\WEEK12._T_ has " + std::to_string(k);
    prompter.shown.clear();
    TicketHeader got;
    EXPECT_FALSE(ASC_FetchID(suite, got, kTicketFile));
    EXPECT_FALSE(TicketFileToText(suite, list, h, kTicketFile));
    EXPECT_FALSE(TextToTicketFile(suite, h, kTicketFile, kTextFile));
    EXPECT_EQ(prompter.shown, (Lines{message, message, message}));
    EXPECT_TRUE(os.GetFile(kTicketHost) == original);
    EXPECT_EQ(os.GetFile("T/WEEK12.TXT"), "1 2 3\r\n");
  }
}

TEST_F(TicketTextTest, LoadingTheList) {
  // A file that ends inside a record: the part record is left out.
  TicketHeader h6 = Header(6, 3);
  os.PutFile(kTicketHost,
             FileBytes(h6, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}) + "\x0d\x0e\x0f");
  ASSERT_TRUE(LoadTicketList(suite, list, h6, kTicketFile));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], (TicketRecord{7, 8, 9, 10, 11, 12, 0, 0, 0, 0, 0, 0}));
  TicketHeader h9 = Header(9, 1);
  os.PutFile("T/NINE._T_", FileBytes(h9, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  ASSERT_TRUE(LoadTicketList(suite, list, h9, "T\\NINE._T_"));
  EXPECT_EQ(list, (TicketList{{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}}));
  // Shorter than its header: no tickets.
  os.PutFile("T/TINY._T_", "abc");
  EXPECT_TRUE(LoadTicketList(suite, list, h6, "T\\TINY._T_"));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(prompter.shown.empty());

  // Missing files and too little memory, by record size.
  EXPECT_FALSE(LoadTicketList(suite, list, h6, "T\\NOPE._T_"));
  EXPECT_FALSE(LoadTicketList(suite, list, h9, "T\\NOPE._T_"));
  // 2 000 bytes + 12 for each record, the header's 20 (6-byte) records included.
  os.free_memory = 2000 + 21 * 12 - 1;
  os.PutFile(kTicketHost, FileBytes(h6, {{1, 2, 3, 4, 5, 6}}));
  EXPECT_FALSE(LoadTicketList(suite, list, h6, kTicketFile));
  EXPECT_TRUE(list.empty());
  os.free_memory = 2000 + 11 * 12 - 1;
  EXPECT_FALSE(LoadTicketList(suite, list, h9, "T\\NINE._T_"));
  os.free_memory = 2000 + 21 * 12 - 1;
  EXPECT_EQ(prompter.shown,
            (Lines{"ASC05-3 Disk problem T\\NOPE._T_", "ASC05 File problem ..T\\NOPE._T_",
                   "ASC05-4 Insufficient memory", "ASC05-2 Insufficient memory"}));

  // The text form is written all the same, without tickets.
  prompter.shown.clear();
  EXPECT_TRUE(TicketFileToText(suite, list, h6, kTicketFile));
  EXPECT_EQ(prompter.shown, (Lines{"ASC05-4 Insufficient memory"}));
  EXPECT_EQ(SplitCrLf(os.GetFile(kTextHost)).size(), 7u);
  os.free_memory = 2000 + 21 * 12;
  EXPECT_TRUE(LoadTicketList(suite, list, h6, kTicketFile));
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(TicketTextTest, DeleteTicketText) {
  os.PutFile("T/WEEK12.TXT", "text");
  os.PutFile("T/week12.bak", "backup");
  os.PutFile(kTicketHost, "tickets");
  DeleteTicketText(suite, kTicketFile);
  EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_"}));
  // Without the text form nothing is removed, not even a backup.
  os.PutFile("T/WEEK12.BAK", "backup");
  DeleteTicketText(suite, kTicketFile);
  EXPECT_EQ(TicketDir(), (std::set<std::string>{"WEEK12._T_", "WEEK12.BAK"}));
}

}  // namespace
}  // namespace qnt
