// qntticket in-process on a temporary suite: import of lists (separators, skipped lines,
// every fault with its line and column, record sizes, ticket sizes, --force), export and
// its round trip, show, the names of ticket files, and the command lines of each verb.
#include "tools/ticket_tool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/suite_def.h"
#include "platform/day_number.h"
#include "platform/fake/fake_platform.h"
#include "platform/live_temporaries.h"
#include "support/ticket_files.h"

namespace qnt {
namespace {

using Numbers = std::vector<int>;

// Builds ticket records from number lists. Each list fills its record from the first byte and the
// rest stays zero, so {1, 2, 3} in a 6-number record gives 1,2,3,0,0,0. Values are narrowed to
// uint8_t, so only 0 to 255 survive unchanged.
std::vector<TicketRecord> Records(const std::vector<Numbers>& tickets) {
  std::vector<TicketRecord> out;
  for (const Numbers& n : tickets) {
    TicketRecord t{};
    for (size_t i = 0; i < n.size(); ++i) t[i] = static_cast<uint8_t>(n[i]);
    out.push_back(t);
  }
  return out;
}

// The defaults are 6 numbers, top number 49, LottoId 0 and empty notes. This is the header
// TicketFileBytes builds for an expected file.
TicketFileSpec Spec(std::string title, int perTicket = 6, int top = 49, int lottoId = 0,
                    std::string notes = "") {
  TicketFileSpec spec;
  spec.title = std::move(title);
  spec.notes = std::move(notes);
  spec.per_ticket = perTicket;
  spec.top_number = top;
  spec.lotto_id = lottoId;
  return spec;
}

// os and files share one temporary root. os is the fake suite folder, with disk and rename faults
// the tests can switch on, while files reads and writes that root with exact names.
struct TicketToolTest : ::testing::Test {
  FakePlatform os;  // the suite folder
  HostPlatform files{os.Root(), HostPlatform::Names::kExact};
  std::istringstream in;
  std::ostringstream out, err;
  // c is built from the members above it, and members are initialised in declaration order, so
  // those members must stay declared first.
  TicketToolContext c{os, files, in, out, err};

  TicketToolTest() {
    // Three lottos: 6/49 with LottoId 1, 7/39 with LottoId 2, and one of 5 to 10 numbers from 35
    // with LottoId 7. QNT.DEF names the first as current.
    PutLotto("L/LOTTO649._L_", "Lotto 6/49", 49, 6, 6, 1);
    PutLotto("L/LOTTO739._L_", "Lotto 7/39", 39, 7, 7, 2);
    PutLotto("L/PICK._L_", "Pick 5 to 10", 35, 5, 10, 7);
    SuiteDef d = SuiteDef::StartUp();
    d.LottoFile.set("LOTTO649._L_");
    d.DateFormat = 2;  // dd/mm/yyyy
    // The SuiteDef is written as raw bytes, so the tool reads it exactly as the shell's record.
    os.PutFile("QNT.DEF", &d, sizeof d);
    os.MakeDirs("T");
  }

  void PutLotto(const std::string& path, const std::string& title, int top, int min, int max,
                int id) {
    LottoHeader h;
    // Only a header is written, zeroed first so unset fields are zero. The tool needs no draw
    // records to learn a lotto's range and ticket size.
    std::memset(&h, 0, sizeof h);
    h.Title.set(title);
    h.TopNumber.set(static_cast<uint16_t>(top));
    h.MaxPerTicket.set(static_cast<uint16_t>(max));
    h.MinPerTicket = static_cast<uint8_t>(min);
    h.LottoId = static_cast<uint8_t>(id);
    os.PutFile(path, &h, sizeof h);
  }

  int Run(std::vector<std::string> args, const std::string& input = "") {
    in.str(input);
    // A read to the end of the previous input sets eofbit. Without clear() every later read would
    // fail at once, even with new text.
    in.clear();
    out.str("");
    err.str("");
    // argv[0] is the program name, as in main, so the tool's own arguments start at index 1.
    args.insert(args.begin(), "qntticket");
    std::vector<char*> argv;
    // argv points into the strings of args, which outlives the call. The array ends with a null
    // pointer like main's.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunTicketTool(static_cast<int>(args.size()), argv.data(), c);
  }

  std::string Path(const std::string& rel) const { return os.Root() + "/" + rel; }

  // Files of T/ other than `keep`: temporaries left behind.
  std::vector<std::string> StrayFiles(const std::string& keep) const {
    std::vector<std::string> out;
    // Only names are compared, so any extra entry in T counts: a temporary file or a second ticket
    // file.
    for (const auto& e : std::filesystem::directory_iterator(Path("T"))) {
      if (e.path().filename() != keep) out.push_back(e.path().filename());
    }
    return out;
  }
};

TEST_F(TicketToolTest, ImportReadsListsAndNamesEveryFault) {
  struct Case {
    const char* what;
    std::string list;
    std::vector<std::string> options;
    // On success: the file's header and tickets.
    TicketFileSpec spec;
    std::vector<Numbers> tickets;
    // On failure: the whole standard error.
    std::string faults;
    std::string warnings = "";  // on success
  };
  // MINE is the NAME given on the command line. LottoId 1 comes from LOTTO649, the current lotto
  // of QNT.DEF.
  const TicketFileSpec six = Spec("MINE", 6, 49, 1);
  const std::vector<Case> cases = {
      {"every separator, CR LF, a byte order mark, heading, comments and blank lines",
       "\xEF\xBB\xBFNo.1,No.2,No.3,No.4,No.5,No.6\r\n# from the club\r\n\r\n1 2 3 4 5 6\r\n"
       "  7\t8\t9 10 11 12\r\n13,14,15;16;17,18\r\n,,,;\r\n   # indented\n49;48;47;46;45;44",
       {},
       six,
       {{1, 2, 3, 4, 5, 6},
        {7, 8, 9, 10, 11, 12},
        {13, 14, 15, 16, 17, 18},
        {44, 45, 46, 47, 48, 49}},
       ""},
      {"numbers are stored ascending; leading zeros are no fault",
       "06 05 04 03 02 001\n",
       {},
       six,
       {{1, 2, 3, 4, 5, 6}},
       ""},
      {"a 7-number lotto: records of 12 bytes",
       "39 1 2 3 4 5 6\n",
       {"--lotto", "lotto739"},
       Spec("MINE", 7, 39, 2),
       {{1, 2, 3, 4, 5, 6, 39}},
       ""},
      {"5 to 10 numbers a ticket: PerTicket is the most, shorter tickets end in zeros",
       "1 2 3 4 5\n35 34 33 32 31 30 29 28 27 26\n",
       {"--lotto", "PICK._L_"},
       Spec("MINE", 10, 35, 7),
       {{1, 2, 3, 4, 5}, {26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
       ""},
      {"title and notes given, cut to their capacity and kept in code page 437",
       "1 2 3 4 5 6\n",
       {"--title", "Größe Zahlen 2024 und mehr", "--notes", std::string(100, 'n')},
       Spec("Gr\x94\xE1"
            "e Zahlen 2024 un",
            6, 49, 1, std::string(79, 'n')),
       {{1, 2, 3, 4, 5, 6}},
       "",
       "qntticket: warning: the title is cut to 20 characters: Größe Zahlen 2024 un\n"
       "qntticket: warning: the notes are cut to 79 characters: " +
           std::string(79, 'n') + "\n"},
      {"each fault with its line and column",
       "1 2 3 4 5 50\n0 1 2 3 4 5\n1 2 3 4 5 100000000000\n5 1 2 3 4 5\n1 2 3\n"
       "1 2 3 4 5 6 7\n1 2 3 4 5 +6\n1 2 3 4 5 6.0\n1 2 3 4 5 \x01\n1 2 3 4 5 6\nx 1 2 3 4 5\n",
       {},
       {},
       {},
       "-:1:11: 50 is out of range 1..49\n"
       "-:2:1: 0 is out of range 1..49\n"
       "-:3:11: 100000000000 is out of range 1..49\n"
       "-:4:11: 5 is repeated\n"
       "-:5:1: too few numbers: 3, a ticket holds 6\n"
       "-:6:13: too many numbers: 7, a ticket holds 6\n"
       "-:7:11: \"+6\" is not a number\n"
       "-:8:11: \"6.0\" is not a number\n"
       "-:9:11: \"\\x01\" is not a number\n"
       "-:11:1: \"x\" is not a number\n"
       "qntticket: T/MINE._T_ not written: 10 faults in -\n"},
      {"several faults on one line, and the ticket sizes of a lotto with a range",
       "1 2 3 4\n1 1 2 2 99 3 4 5 6 7 8\n",
       {"--lotto", "PICK"},
       {},
       {},
       "-:1:1: too few numbers: 4, a ticket holds 5 to 10\n"
       "-:2:3: 1 is repeated\n"
       "-:2:7: 2 is repeated\n"
       "-:2:9: 99 is out of range 1..35\n"
       "-:2:22: too many numbers: 11, a ticket holds 5 to 10\n"
       "qntticket: T/MINE._T_ not written: 5 faults in -\n"},
      {"only the first line with a letter is a heading",
       "Week 1\nWeek 2\n",
       {},
       {},
       {},
       "-:2:1: \"Week\" is not a number\n"
       "-:2:1: too few numbers: 2, a ticket holds 6\n"
       "qntticket: T/MINE._T_ not written: 2 faults in -\n"},
      {"a line too long to be a ticket",
       "1 2 3 4 5 6" + std::string(5000, ' ') + "7\n",
       {},
       {},
       {},
       "-:1:4097: the line is longer than 4096 characters\n"
       "qntticket: T/MINE._T_ not written: 1 fault in -\n"},
      {"a list of no tickets",
       "# nothing yet\n\n",
       {},
       {},
       {},
       "qntticket: T/MINE._T_ not written: - holds no tickets\n"},
  };
  for (const Case& k : cases) {
    // Each case must start without MINE._T_. Otherwise the existing file would refuse a plain
    // import before the list is even read.
    std::filesystem::remove(Path("T/MINE._T_"));
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    // "-" reads the list from standard input, which is why each fault is located as -:line:column.
    args.insert(args.end(), {"-", "MINE"});
    const int code = Run(args, k.list);
    if (k.faults.empty()) {
      EXPECT_EQ(code, 0) << k.what << "\n" << err.str();
      // The whole file is compared byte for byte with the header and records the expected spec and
      // tickets produce.
      EXPECT_EQ(os.GetFile("T/MINE._T_"), TicketFileBytes(k.spec, Records(k.tickets))) << k.what;
      EXPECT_EQ(err.str(), k.warnings) << k.what;
    } else {
      EXPECT_EQ(code, 1) << k.what;
      EXPECT_EQ(err.str(), k.faults) << k.what;
      // A list with any fault writes no file at all, not even the good tickets.
      EXPECT_FALSE(os.HasFile("T/MINE._T_")) << k.what;
    }
    // Neither success nor failure may leave a temporary file in T.
    EXPECT_EQ(StrayFiles("MINE._T_"), std::vector<std::string>{}) << k.what;
  }
}

TEST_F(TicketToolTest, ImportTellsWhatItWroteAndNamesTheHeadingItSkipped) {
  // The first line holds letters, so it is taken as a heading and named in the summary.
  ASSERT_EQ(Run({"import", "-", "MINE"}, "a,b,c,d,e,f\n1,2,3,4,5,6\n7,8,9,10,11,12\n"), 0);
  EXPECT_EQ(out.str(),
            "T/MINE._T_: 2 tickets of 6 numbers for Lotto 6/49 (LottoId 1); line 1 was taken "
            "as a column heading\n");
  ASSERT_EQ(Run({"import", "--lotto", "PICK", "-", "P"}, "1 2 3 4 5\n"), 0);
  // For a lotto with a range, the summary gives the range of ticket sizes rather than one size.
  EXPECT_EQ(out.str(), "T/P._T_: 1 ticket of 5 to 10 numbers for Pick 5 to 10 (LottoId 7)\n");
}

TEST_F(TicketToolTest, TheTitleIsTheListsNameCutTo20) {
  os.PutFile("lists/numbers-of-the-year-2024.csv", "1 2 3 4 5 6\n");
  // The list's file name with its extension removed is "numbers-of-the-year-2024", and its first
  // 20 characters are "numbers-of-the-year-".
  ASSERT_EQ(Run({"import", Path("lists/numbers-of-the-year-2024.csv"), "YEAR"}), 0) << err.str();
  const TicketFileSpec spec = Spec("numbers-of-the-year-", 6, 49, 1);
  EXPECT_EQ(os.GetFile("T/YEAR._T_"), TicketFileBytes(spec, Records({{1, 2, 3, 4, 5, 6}})));
}

TEST_F(TicketToolTest, AtMostFiftyFaultsAreListedThenHowManyMore) {
  std::string list;
  // Sixty-three identical lines, each with 60 above the top number 49, give one fault per line at
  // column 11.
  for (int i = 0; i < 63; ++i) list += "1 2 3 4 5 60\n";
  EXPECT_EQ(Run({"import", "-", "MINE"}, list), 1);
  std::istringstream lines(err.str());
  std::vector<std::string> shown;
  for (std::string l; std::getline(lines, l);) shown.push_back(l);
  ASSERT_EQ(shown.size(), 52u);
  EXPECT_EQ(shown[49], "-:50:11: 60 is out of range 1..49");
  EXPECT_EQ(shown[50], "-: 13 more faults");
  EXPECT_EQ(shown[51], "qntticket: T/MINE._T_ not written: 63 faults in -");
}

TEST_F(TicketToolTest, AnExistingFileIsReplacedOnlyWithForceAndOnlyByAWholeList) {
  os.PutFile("T/MINE._T_", "old bytes");
  // Without --force an existing file is refused before the list is used, even when the list is
  // good.
  EXPECT_EQ(Run({"import", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(err.str(), "qntticket: T/MINE._T_ exists (--force replaces it)\n");
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");

  // A bad line, a full disk and a failed rename all leave the old file whole.
  EXPECT_EQ(Run({"import", "--force", "-", "MINE"}, "1 2 3 4 5 6\n1 2 3\n"), 1);
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");
  // A limit of 100 bytes is less than the 126 the new file needs, so the write fails with DOS
  // error 101.
  os.disk_space = 100;
  EXPECT_EQ(Run({"import", "--force", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(err.str(),
            "qntticket: cannot write T/MINE._T_: the disk is full or cannot be written (DOS error "
            "101)\n");
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");
  os.disk_space = -1;
  // With the rename failing, the new file is fully written but never takes the old one's place;
  // its temporary must be removed too.
  os.fail_rename = true;
  EXPECT_EQ(Run({"import", "--force", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");
  EXPECT_EQ(StrayFiles("MINE._T_"), std::vector<std::string>{});
  os.fail_rename = false;

  EXPECT_EQ(Run({"import", "--force", "-", "MINE"}, "1 2 3 4 5 6\n"), 0);
  // 126 bytes are the 120-byte header plus one 6-byte record.
  EXPECT_EQ(os.GetFile("T/MINE._T_").size(), 126u);
  EXPECT_EQ(StrayFiles("MINE._T_"), std::vector<std::string>{});
  // Besides the folder being empty, the process's own record of live temporaries must be empty
  // after a good run.
  EXPECT_EQ(LiveTemporaries(), std::vector<std::string>{}) << "no temporary is left on record";

  // A folder carrying the ticket file's name is refused even with --force.
  os.MakeDirs("T/DIR._T_");
  EXPECT_EQ(Run({"import", "--force", "-", "DIR"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(err.str(), "qntticket: T/DIR._T_ is a folder\n");
}

TEST_F(TicketToolTest, TicketNames) {
  os.PutFile("T/Week12._t_", TicketFileBytes(Spec("case-blind"), {}));
  os.PutFile("T/BOTH._T_", TicketFileBytes(Spec("capitals"), {}));
  os.PutFile("T/both._T_", TicketFileBytes(Spec("exact"), {}));
  os.PutFile("mine._T_", TicketFileBytes(Spec("in the folder"), {}));
  os.PutFile("sub/x.tix", TicketFileBytes(Spec("with a folder"), {}));
  struct Case {
    const char* name;
    const char* file;  // as show names it; "" = refused
    const char* title;
  };
  // A bare name is looked for in T with ._T_ added: an exact match is chosen first, otherwise a
  // case-blind one. A name with a dot or a slash is a path from the suite folder, spelt exactly,
  // so MINE._T_ misses mine._T_.
  const Case cases[] = {
      {"WEEK12", "T/Week12._t_", "case-blind"},
      {"week12", "T/Week12._t_", "case-blind"},
      {"both", "T/both._T_", "exact"},
      {"BOTH", "T/BOTH._T_", "capitals"},
      {"mine._T_", "mine._T_", "in the folder"},
      {"sub/x.tix", "sub/x.tix", "with a folder"},
      {"MINE._T_", "", ""},  // a path is taken as spelt
      {"TOOLONGNAME", "", ""},
      {"a\\b", "", ""},
  };
  for (const Case& k : cases) {
    const int code = Run({"show", k.name});
    // An empty file field marks a name show must refuse, with exit code 1.
    if (*k.file == '\0') {
      EXPECT_EQ(code, 1) << k.name;
      continue;
    }
    ASSERT_EQ(code, 0) << k.name << ": " << err.str();
    // The first line of show's output names the file that was resolved, in its real spelling.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), std::string("file: ") + k.file) << k.name;
    EXPECT_NE(out.str().find(std::string("title: ") + k.title + "\n"), std::string::npos) << k.name;
  }
  // A new file named bare gets its name in capitals.
  ASSERT_EQ(Run({"import", "-", "new1"}, "1 2 3 4 5 6\n"), 0);
  EXPECT_TRUE(os.HasFile("T/NEW1._T_"));
}

TEST_F(TicketToolTest, ExportThenImportGivesTheSameBytes) {
  const std::string list = "5 17 23 31 42 49\n1 2 3 4 5 6\n49 1 7 13 19 25\n";
  ASSERT_EQ(Run({"import", "--title", "Week 12", "--notes", "club", "-", "WEEK12"}, list), 0);
  const std::string original = os.GetFile("T/WEEK12._T_");

  // With no OUTPUT, export writes to standard output. The third ticket comes out ascending because
  // import sorted it.
  ASSERT_EQ(Run({"export", "WEEK12"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "# Week 12 (LottoId 1, 6 numbers per ticket)\n"
            "5,17,23,31,42,49\n1,2,3,4,5,6\n1,7,13,19,25,49\n");
  // Importing the export with the same title and notes must give the original bytes, so export
  // loses nothing that import stores.
  ASSERT_EQ(Run({"import", "--title", "Week 12", "--notes", "club", "-", "AGAIN"}, out.str()), 0);
  EXPECT_EQ(os.GetFile("T/AGAIN._T_"), original);

  // Through a file, and with 12-byte records.
  ASSERT_EQ(Run({"import", "--lotto", "PICK", "--title", "t", "-", "PICK"},
                "1 2 3 4 5\n10 9 8 7 6 5 4 3 2 1\n35 1 17 33 8 2 19\n"),
            0);
  // OUTPUT is a file here. Its list is read back into PICK2, which must match PICK byte for byte.
  ASSERT_EQ(Run({"export", "PICK", Path("pick.csv")}), 0) << err.str();
  ASSERT_EQ(Run({"import", "--lotto", "PICK", "--title", "t", Path("pick.csv"), "PICK2"}), 0);
  EXPECT_EQ(os.GetFile("T/PICK2._T_"), os.GetFile("T/PICK._T_"));
}

TEST_F(TicketToolTest, ExportWritesWhatAFileHoldsAndWarnsOfWhatALineCannotCarry) {
  // A file of the suite's own: numbers in the order they were typed, an empty record, and a
  // count that is one too many.
  TicketFileSpec spec = Spec("Typed", 6, 49, 4);
  // The header announces 4 tickets, one more than the three records written.
  spec.count = 4;
  // The first and third records are unsorted and the second is all zeros, as a file typed in the
  // suite itself could be.
  os.PutFile("T/TYPED._T_", TicketFileBytes(spec, Records({{9, 3, 41}, {}, {12, 7, 1, 2, 3, 4}})));
  os.PutFile("out.csv", "old list");
  ASSERT_EQ(Run({"export", "typed", Path("out.csv")}), 0);
  // Each ticket is written ascending, and the empty record becomes a comment line, so the list
  // stays importable. The old contents of out.csv are replaced.
  EXPECT_EQ(os.GetFile("out.csv"),
            "# Typed (LottoId 4, 6 numbers per ticket)\n3,9,41\n# ticket 2 holds no numbers\n"
            "1,2,3,4,7,12\n");
  EXPECT_EQ(err.str(),
            "qntticket: warning: T/TYPED._T_ announces 4 tickets but holds 3\n"
            "qntticket: warning: 1 ticket holds no numbers; written as comment lines\n");
  EXPECT_EQ(out.str(), "");
  // T still holds only TYPED._T_: the export wrote to out.csv and left nothing in T.
  EXPECT_EQ(std::filesystem::directory_iterator(Path("T"))->path().filename(), "TYPED._T_");

  struct Failure {
    std::vector<std::string> args;
    std::string error;
  };
  // 119 bytes are one short of the 120-byte header.
  os.PutFile("T/SHORT._T_", std::string(119, '\0'));
  TicketHeader bad = MakeTicketHeader({}, 0);
  // Ticket files hold 1 to 12 numbers a ticket, so 13 is out of range.
  bad.PerTicket = 13;
  os.PutFile("T/BAD._T_", &bad, sizeof bad);
  const Failure failures[] = {
      {{"export", "NONE"}, "qntticket: no ticket file T/NONE._T_\n"},
      {{"export", "SHORT"},
       "qntticket: cannot read T/SHORT._T_: shorter than the 120-byte header of a ticket file\n"},
      {{"export", "BAD"},
       "qntticket: T/BAD._T_ holds 13 numbers a ticket; a ticket file holds 1 to 12\n"},
      {{"export", "TYPED", Path("T")}, "qntticket: " + Path("T") + " is a folder\n"},
      {{"export", "TYPED", Path("nodir/x.csv")},
       "qntticket: cannot write " + Path("nodir/x.csv") + ": no such folder (DOS error 3)\n"},
  };
  for (const Failure& f : failures) {
    // Each failure exits with 1 and writes exactly one error line.
    EXPECT_EQ(Run(f.args), 1) << f.args[1];
    EXPECT_EQ(err.str(), f.error) << f.args[1];
  }
  // out.csv still starts with the good export, so none of the failed exports touched it.
  EXPECT_EQ(os.GetFile("out.csv").substr(0, 7), "# Typed");
}

TEST_F(TicketToolTest, ShowPrintsTheHeaderAndTheRecordsReallyThere) {
  TicketFileSpec spec = Spec("Week 12", 7, 39, 2, "club \x01");
  spec.auto_check = true;
  spec.count = 5;
  TicketHeader h = MakeTicketHeader(spec, 0);
  // The date is stored as a day number and printed in the dd/mm/yyyy format set in QNT.DEF.
  h.StartDate.set(DayNumber(2024, 3, 20));
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  // Forty-one bytes make three whole 12-byte records with 5 bytes left over, which show reports in
  // two warnings.
  bytes += std::string(12 * 3 + 5, '\1');  // three records and five bytes of a fourth
  os.PutFile("T/WEEK12._T_", bytes);
  ASSERT_EQ(Run({"show", "WEEK12"}), 0);
  EXPECT_EQ(out.str(),
            "file: T/WEEK12._T_\n"
            "title: Week 12\n"
            "notes: club \u263A\n"
            "lotto ID: 2\n"
            "numbers per ticket: 7\n"
            "top number: 39\n"
            "start date: 20/03/2024\n"
            "end date: none\n"
            "automatic checking: on\n"
            "ticket count: 5\n"
            "records in file: 3\n"
            "warning: the ticket count is 5 but the file holds 3 records\n"
            "warning: the last 5 bytes are not a whole record\n");

  os.PutFile("T/EMPTY._T_", TicketFileBytes({}, {}));
  ASSERT_EQ(Run({"show", "EMPTY"}), 0);
  // An empty file shows a count of 0 and no records, and as they agree there is no warning.
  EXPECT_NE(out.str().find("ticket count: 0\nrecords in file: 0\n"), std::string::npos);
  EXPECT_EQ(out.str().find("warning"), std::string::npos);
}

TEST_F(TicketToolTest, TheLottoOfAnImport) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string error;
  };
  // HUGE's top number 120 is above 99, and WIDE plays up to 15 numbers, above 12. SHORT is 100
  // bytes, less than a lotto header.
  PutLotto("L/HUGE._L_", "Huge", 120, 6, 6, 9);
  PutLotto("L/WIDE._L_", "Wide", 49, 6, 15, 9);
  os.PutFile("L/SHORT._L_", std::string(100, 'x'));
  const Case cases[] = {
      {"unknown", {"--lotto", "NONE"}, "qntticket: no lotto file L/NONE._L_\n"},
      {"a path",
       {"--lotto", "../L/LOTTO649._L_"},
       "qntticket: --lotto takes the name of a lotto file of L/, such as LOTTO649\n"},
      {"too high a number",
       {"--lotto", "HUGE"},
       "qntticket: the lotto of L/HUGE._L_ cannot have ticket files: its highest number is 120; "
       "ticket files hold 1 to 99\n"},
      {"too many numbers",
       {"--lotto", "WIDE"},
       "qntticket: the lotto of L/WIDE._L_ cannot have ticket files: it plays 15 numbers a "
       "ticket; ticket files hold 1 to 12\n"},
      {"short",
       {"--lotto", "SHORT"},
       "qntticket: cannot read the lotto file L/SHORT._L_: shorter than its 120-byte header\n"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), k.options.begin(), k.options.end());
    args.insert(args.end(), {"-", "MINE"});
    EXPECT_EQ(Run(args, "1 2 3 4 5 6\n"), 1) << k.what;
    EXPECT_EQ(err.str(), k.error) << k.what;
  }

  // Without QNT.DEF the first lotto file of L/ is the current one, as the shell takes it.
  std::filesystem::remove(Path("QNT.DEF"));
  ASSERT_EQ(Run({"import", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  // Without QNT.DEF the tool takes the first lotto file in L/, which here is expected to be HUGE.
  // HUGE is then refused for its top number.
  EXPECT_EQ(err.str().substr(0, 34), "qntticket: the lotto of L/HUGE._L_") << "the first in L/";
  std::filesystem::remove_all(Path("L"));
  ASSERT_EQ(Run({"import", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(err.str(),
            "qntticket: no current lotto: this folder has no lotto file in L/ (run qntticket in "
            "a suite folder, or name a lotto with --lotto)\n");
  // 239 bytes are one short of QNT.DEF's record, so loading fails and the current lotto is
  // unknown.
  os.PutFile("QNT.DEF", std::string(239, '\0'));
  ASSERT_EQ(Run({"import", "-", "MINE"}, "1 2 3 4 5 6\n"), 1);
  EXPECT_EQ(err.str(),
            "qntticket: Error loading QNT.DEF (100)\n"
            "qntticket: the suite's settings cannot be read, so its current lotto is not known\n");
}

TEST_F(TicketToolTest, CommandLines) {
  // With a default spec, WEEK12 has LottoId 0 and 6 numbers, as the export case expects.
  os.PutFile("T/WEEK12._T_", TicketFileBytes({}, Records({{1, 2, 3, 4, 5, 6}})));
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* out_starts;  // "" = nothing on standard output
    const char* err_starts;  // "" = nothing on standard error
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: qntticket import", ""},
      {{"--version"}, 0, "qntticket (QUINTRA) ", ""},
      {{}, 2, "", "qntticket: what to do is missing\nusage: qntticket import"},
      {{"--bogus"}, 2, "", "qntticket: unknown option --bogus\nusage:"},
      {{"print", "WEEK12"}, 2, "", "qntticket: unknown command print\nusage:"},
      {{"import", "--help"}, 0, "usage: qntticket import [--title=TEXT]", ""},
      {{"import", "-", "MINE", "--help"}, 0, "usage: qntticket import [--title=TEXT]", ""},
      {{"import", "--version"}, 0, "qntticket (QUINTRA) ", ""},
      {{"import", "-"}, 2, "", "qntticket: import takes INPUT and NAME\nusage: qntticket import"},
      {{"import", "-", "MINE", "--title"},
       2,
       "",
       "qntticket: option --title needs a value\nusage:"},
      {{"import", "--sort", "-", "MINE"}, 2, "", "qntticket: unknown option --sort\nusage:"},
      {{"import", "--title=Week 1", "-", "MINE"}, 0, "T/MINE._T_: 1 ticket", ""},
      {{"export", "--help"}, 0, "usage: qntticket export NAME [OUTPUT]", ""},
      {{"export"},
       2,
       "",
       "qntticket: export takes NAME and at most one OUTPUT\nusage: qntticket export"},
      {{"export", "WEEK12", "a", "b"}, 2, "", "qntticket: export takes NAME"},
      {{"export", "--force", "WEEK12"},
       2,
       "",
       "qntticket: unknown option --force\nusage: qntticket export"},
      {{"show", "--help"}, 0, "usage: qntticket show NAME", ""},
      {{"show"}, 2, "", "qntticket: show takes one NAME\nusage: qntticket show NAME\n"},
      {{"show", "WEEK12", "WEEK13"}, 2, "", "qntticket: show takes one NAME"},
      {{"show", "WEEK12"}, 0, "file: T/WEEK12._T_\n", ""},
      {{"export", "WEEK12", "-"},
       0,
       "# Tickets (LottoId 0, 6 numbers per ticket)\n1,2,3,4,5,6\n",
       ""},
      {{"import", "-", "NEW"}, 0, "T/NEW._T_: 1 ticket", ""},
  };
  for (const Case& k : cases) {
    std::string line;
    for (const std::string& a : k.args) line += a + " ";
    // Every case gets one good ticket on standard input, so the import cases succeed once their
    // arguments are accepted.
    EXPECT_EQ(Run(k.args, "1 2 3 4 5 6\n"), k.code) << line;
    EXPECT_EQ(out.str().substr(0, std::strlen(k.out_starts)), k.out_starts) << line;
    // An empty expected prefix means that stream must stay fully empty, not only begin with "".
    EXPECT_EQ(out.str().empty(), *k.out_starts == '\0') << line;
    EXPECT_EQ(err.str().substr(0, std::strlen(k.err_starts)), k.err_starts) << line;
    EXPECT_EQ(err.str().empty(), *k.err_starts == '\0') << line;
  }
}

// The program itself: a signal while it writes removes its temporary file and keeps the old
// ticket file; a bad list ends with exit code 1.
TEST_F(TicketToolTest, TheProgramLeavesNothingBehindWhenStopped) {
  // This runs the built qntticket program as its own process, not RunTicketTool.
  const std::string program = QNT_BIN_DIR "/tools/qntticket";
  os.PutFile("T/MINE._T_", "old bytes");
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child reads standard input from the pipe's read end and runs in the suite folder. If
    // chdir or execl fails, it exits with 127.
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    if (chdir(os.Root().c_str()) != 0) _exit(127);
    execl(program.c_str(), "qntticket", "import", "--force", "-", "MINE", nullptr);
    _exit(127);
  }
  // The parent keeps only the write end. Because it stays open, the program never sees the end of
  // the list and keeps waiting.
  close(input[0]);
  const std::string lines = "1 2 3 4 5 6\n7 8 9 10 11 12\n";
  ASSERT_EQ(write(input[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  // The program waits for more of the list, its temporary file open.
  for (int i = 0; i < 1000 && StrayFiles("MINE._T_").empty(); ++i) usleep(10000);
  const std::vector<std::string> writing = StrayFiles("MINE._T_");
  EXPECT_EQ(writing.size(), 1u);
  // The temporary file's name starts with a dot and the target's name, followed by more
  // characters.
  for (const std::string& name : writing) EXPECT_EQ(name.rfind(".MINE._T_.", 0), 0u) << name;
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The write end is closed only after the child has been reaped, so the child cannot have read
  // the end of input before the signal.
  close(input[1]);
  // The program must end by the signal itself, not by a normal exit, after removing its temporary
  // file.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");
  EXPECT_EQ(StrayFiles("MINE._T_"), std::vector<std::string>{});

  // The shell sends a 3-number ticket, which is a fault, so the program exits with 1 and keeps the
  // old file.
  const std::string command = "cd '" + os.Root() + "' && printf '1 2 3\\n' | " + program +
                              " import --force - MINE 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
  EXPECT_EQ(os.GetFile("T/MINE._T_"), "old bytes");
}

}  // namespace
}  // namespace qnt
