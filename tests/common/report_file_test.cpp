/*
 * Tests the report file operations of ReportFiles: printing to an LPT device or through a print
 * command, the full-screen viewer, and the copy-to-disk dialog. The fixture joins a FakePlatform,
 * a ScriptedPrompter that records every message, a Suite, a RecordingTerminal and a Console into
 * one ReportFiles. Its help procedure records each topic number it is asked for. Many tests build
 * a fresh FakePlatform, Suite and ReportFiles for each case so files, output and messages do not
 * carry over between cases. CopyTest puts a 2000-line report with a fixed stamp in place, then
 * types a name into the dialog before each CopyReportFile call, since the dialog reads its keys
 * from the queue.
 */
#include "common/report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/fake/fake_platform.h"
#include "support/scripted_prompter.h"

namespace qnt {
namespace {

// Key code sent after F1 in one cancel case; that case expects nothing copied and no key left
// pending.
constexpr uint16_t kAltK = 0x2500;

// Keeps every screen shown, also those shown without waiting for a key ("Working...").
class RecordingTerminal : public HeadlessTerminal {
 public:
  // Records every screen passed to Show, including ones drawn without waiting for a key, then
  // forwards to the base class so frames is still filled as usual.
  void Show(const Screen& s) override {
    shows.push_back(s);
    HeadlessTerminal::Show(s);
  }
  std::vector<Screen> shows;
};

struct ReportFileTest : ::testing::Test {
  FakePlatform p;
  ScriptedPrompter prompter;
  Suite s{p, &prompter};
  RecordingTerminal term;
  Console con{term};
  std::vector<int> topics;
  // The help procedure appends each requested topic to topics, so a test can check which help the
  // viewer asked for.
  ReportFiles r{s, con, [this](int t) { topics.push_back(t); }, "", false};

  std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += "Report line " + std::to_string(i) + "\r\n";
    return out;
  }
};

// Each case maps a report file's bytes to what reaches LPT1.PRN. Lines are cut to 255 bytes, every
// line end becomes CR LF (including a missing final one), other bytes such as NUL and ESC pass
// through, and any nonzero FormFeed (1 or 7) adds a single form feed at the end.
TEST_F(ReportFileTest, PrintsLinesCutTo255AndOneFormFeedWhenSet) {
  struct Case {
    std::string file;
    uint8_t form_feed;
    std::string printed;
  } cases[] = {
      {std::string(300, 'a') + "\r\nnext\r\n", 0, std::string(255, 'a') + "\r\nnext\r\n"},
      {"a\r\nb\r\n", 1, "a\r\nb\r\n\f"},
      {"one line", 1, "one line\r\n\f"},
      {"one line\r\n", 7, "one line\r\n\f"},
      {"one line\r\n", 0, "one line\r\n"},
      {std::string("\x01\xff\0\x1b", 4) + "\n", 0, std::string("\x01\xff\0\x1b", 4) + "\r\n"},
      // Every kind of line end prints as CR LF: CR LF, an LF or a CR alone, mixed.
      {"a\nb\n", 0, "a\r\nb\r\n"},
      {"a\rb\r", 0, "a\r\nb\r\n"},
      {"a\r\nb\rc\nd", 1, "a\r\nb\r\nc\r\nd\r\n\f"},
      {std::string(300, 'a') + "\rnext\r", 0, std::string(255, 'a') + "\r\nnext\r\n"},
  };
  for (const Case& c : cases) {
    FakePlatform fp;
    ScriptedPrompter sp;
    Suite suite{fp, &sp};
    suite.def.FormFeed = c.form_feed;
    ReportFiles rf{suite, con, {}, "", false};
    fp.PutFile("QUINTRA.REP", c.file);
    // The report is written as QUINTRA.REP but asked for as QUINTRA.rep, and it is still found.
    // Printing draws nothing on the terminal, as the check after the loop shows.
    ReportOutcome o = ShowOrPrintTextFile(rf, "QUINTRA.rep", true);
    EXPECT_FALSE(o.end_program);
    EXPECT_EQ(fp.GetFile("LPT1.PRN"), c.printed);
    EXPECT_TRUE(sp.shown.empty());
  }
  EXPECT_TRUE(term.frames.empty());
}

TEST_F(ReportFileTest, PrinterPortChoosesTheDevice) {
  p.PutFile("GroupFRM.TXT", "form\r\n");
  // Ports 1 to 3 choose LPT1 to LPT3, and any other value, here 0 and 9, falls back to LPT1.PRN.
  const std::pair<uint8_t, const char*> ports[] = {
      {1, "LPT1.PRN"}, {2, "LPT2.PRN"}, {3, "LPT3.PRN"}, {0, "LPT1.PRN"}, {9, "LPT1.PRN"}};
  for (auto [port, file] : ports) {
    FakePlatform fp;
    ScriptedPrompter sp;
    Suite suite{fp, &sp};
    suite.def.PrinterPort = port;
    ReportFiles rf{suite, con, {}, "", false};
    fp.PutFile("GroupFRM.TXT", "form\r\n");
    PrintTextFile(rf, "GroupFRM.TXT");
    EXPECT_EQ(fp.GetFile(file), "form\r\n") << int(port);
  }
}

TEST_F(ReportFileTest, PrinterFailuresAreReported) {
  p.PutFile("QUINTRA.REP", Lines(3));
  // QNT_LPT1 replaces the device path. A write to /dev/full fails while printing, and a path
  // inside a missing folder fails on opening; each gives its own message, recorded in call order
  // after the missing-report message.
  p.env["QNT_LPT1"] = "/dev/full";
  PrintTextFile(r, "QUINTRA.rep");
  p.env["QNT_LPT1"] = p.Root() + "/no/such/dir/lp";
  PrintTextFile(r, "QUINTRA.rep");
  PrintTextFile(r, "NOTHERE.REP");
  EXPECT_EQ(prompter.shown,
            (std::vector<std::string>{" Problem with a printer", " Problem with opening a printer",
                                      " Problem loading NOTHERE.REP"}));
}

// A print command prints the report as any port does; what it says goes to its log, and
// when it fails the message adds how it ended and where the log is.
TEST_F(ReportFileTest, HardCopyThroughAPrintCommand) {
  // A QNT_LPT1 value starting with '|' is run as a shell command that gets the report on its
  // input. Here cat saves that input to piped.bin, then `then` runs. What the command prints lands
  // in LPT1.LOG, and a nonzero exit adds the status and the log name to the printer message.
  struct Case {
    std::string then;    // after the command that takes the report
    std::string logged;  // a line of the log
    std::vector<std::string> shown;
  } cases[] = {
      {"echo request id is slips-1", "\nrequest id is slips-1\n", {}},
      {"echo no paper >&2; exit 2",
       "\nno paper\n",
       {" Problem with a printer: command failed (exit status 2), see LPT1.LOG"}},
  };
  for (const Case& c : cases) {
    FakePlatform fp;
    ScriptedPrompter sp;
    Suite suite{fp, &sp};
    ReportFiles rf{suite, con, {}, "", false};
    fp.PutFile("QUINTRA.REP", "first\rsecond\n");
    fp.env["QNT_LPT1"] = "|cat > '" + fp.Root() + "/piped.bin'; " + c.then;
    PrintTextFile(rf, "QUINTRA.REP");
    // "first\rsecond\n" reaches the command as "first\r\nsecond\r\n", the same conversion as a
    // device port.
    EXPECT_EQ(fp.GetFile("piped.bin"), "first\r\nsecond\r\n") << c.then;
    EXPECT_EQ(sp.shown, c.shown) << c.then;
    const std::string log = fp.GetFile("LPT1.LOG");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

// An empty report gets the same message from show, print and copy. A missing one gets "not
// present" from show and print but "missing" from copy. In every case no screen is drawn and
// LPT1.PRN is never created.
TEST_F(ReportFileTest, MissingOrEmptyReportIsRefusedByAllThree) {
  struct Case {
    bool exists;
    int op;  // 0 show, 1 print, 2 copy
    const char* message;
  } cases[] = {
      {true, 0, "Report File is empty, run some reports"},
      {true, 1, "Report File is empty, run some reports"},
      {true, 2, "Report File is empty, run some reports"},
      {false, 0, "Report File is not present, run some reports"},
      {false, 1, "Report File is not present, run some reports"},
      {false, 2, "Report File missing, run some reports"},
  };
  for (const Case& c : cases) {
    FakePlatform fp;
    ScriptedPrompter sp;
    Suite suite{fp, &sp};
    RecordingTerminal t;
    Console k{t};
    ReportFiles rf{suite, k, {}, "", false};
    if (c.exists) fp.PutFile("QUINTRA.REP", "");
    if (c.op == 2) {
      CopyReportFile(rf, "QUINTRA.rep");
    } else {
      EXPECT_FALSE(ShowOrPrintTextFile(rf, "QUINTRA.rep", c.op == 1).end_program);
    }
    EXPECT_EQ(sp.shown, std::vector<std::string>{c.message});
    // Neither a viewer nor a dialog ran, and no printer was opened.
    EXPECT_TRUE(t.shows.empty());
    EXPECT_TRUE(t.frames.empty());
    EXPECT_FALSE(fp.HasFile("LPT1.PRN"));
  }
}

TEST_F(ReportFileTest, ViewerShowsStatusLineAndScrolls) {
  p.PutFile("QUINTRA.REP", Lines(100));
  con.screen.Clear(0x1E);
  Screen before = con.screen;
  // Three keys give three frames: the first page, the page after PgDn and the page after Right.
  term.Keys({kKeyPgDn, kKeyRight, kKeyEsc});
  ReportOutcome o = ShowOrPrintTextFile(r, "QUINTRA.rep", false);
  EXPECT_FALSE(o.end_program);
  ASSERT_EQ(term.frames.size(), 3u);
  const Screen& first = term.frames[0];
  std::string row1 = first.RowText(1);
  EXPECT_EQ(row1.substr(0, 2), "  ");
  EXPECT_EQ(row1.substr(2, 12), "QUINTRA.REP ");
  // The status row puts the upper-case file name at column 2, "Line" at 58 with its number at 63
  // and "Col" at 71 with its number at 75. Columns 35 to 44 stay blank; they hold "Working..."
  // while a large report is counted.
  EXPECT_EQ(row1.substr(58, 4), "Line");
  EXPECT_EQ(row1.substr(63, 2), "1 ");
  EXPECT_EQ(row1.substr(71, 3), "Col");
  EXPECT_EQ(row1.substr(75, 5), "1    ");
  EXPECT_EQ(row1.substr(35, 10), std::string(10, ' '));
  const uint8_t status = first.Pick(ColorSet::Default().Pair(kRoleStatus));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(first.At(1, c).attr, status) << c;
  EXPECT_EQ(first.RowText(2).substr(0, 14), "Report line 1 ");
  EXPECT_EQ(first.RowText(25).substr(0, 15), "Report line 24 ");
  EXPECT_EQ(first.At(2, 80).ch, 178);
  EXPECT_EQ(first.At(3, 80).ch, 176);
  const Screen& paged = term.frames[1];
  EXPECT_EQ(paged.RowText(1).substr(63, 3), "25 ");
  EXPECT_EQ(paged.RowText(2).substr(0, 15), "Report line 25 ");
  // Nothing goes past column 79 here: the view does not move sideways.
  EXPECT_EQ(term.frames[2].RowText(1).substr(75, 5), "1    ");
  EXPECT_TRUE(con.screen == before);  // the viewer is erased
}

TEST_F(ReportFileTest, ViewerSaysWorkingWhileItCountsAHugeReport) {
  std::string big;
  // 150000 lines make the viewer count long enough to show "Working..." without waiting for a key.
  // Only RecordingTerminal::shows keeps that screen, so the loop below searches shows rather than
  // frames.
  for (int i = 1; i <= 150000; ++i) big += "Report line " + std::to_string(i) + " .........\r\n";
  p.PutFile("QUINTRA.REP", big);
  term.Keys({kKeyEnd, kKeyEsc});
  ShowOrPrintTextFile(r, "QUINTRA.REP", false);
  bool working = false;
  for (const Screen& sh : term.shows)
    working = working || sh.RowText(1).substr(35, 10) == "Working...";
  EXPECT_TRUE(working);
  const Screen& end = term.frames[1];
  EXPECT_EQ(end.RowText(1).substr(35, 10), std::string(10, ' '));
  // After End, the top line is 150000 - 24 + 1 = 149977, so the last line is on row 25 and the
  // slider is at row 24.
  EXPECT_EQ(end.RowText(1).substr(63, 7), "149977 ");
  EXPECT_EQ(end.RowText(25).substr(0, 19), "Report line 150000 ");
  EXPECT_EQ(end.At(24, 80).ch, 178);
}

TEST_F(ReportFileTest, AltXEndsTheProgramAndF1ShowsTopic52) {
  p.PutFile("QUINTRA.REP", Lines(5));
  // F1 calls the help procedure with topic 52 and the viewer keeps running. Alt-X then ends it
  // with end_program set and an empty stdout_line, and both keys are consumed.
  term.Keys({kKeyF1, kKeyAltX});
  ReportOutcome o = ShowOrPrintTextFile(r, "QUINTRA.rep", false);
  EXPECT_TRUE(o.end_program);
  EXPECT_EQ(o.stdout_line, "");
  EXPECT_EQ(topics, std::vector<int>{52});
  EXPECT_EQ(term.Pending(), 0u);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ReportFileTest, ViewerOpenProblems) {
  p.PutFile("EMPTY.REP", "");
  FileBrowser v(con, p, Rect{1, 2, 79, 25}, ColorSet::Default());
  // RunViewer returns false for an empty file, a missing file and a folder. Each message names
  // QUINTRA.REP whatever file was passed; a missing file gives #2 and a folder #5.
  EXPECT_FALSE(RunViewer(r, v, "EMPTY.REP"));
  EXPECT_FALSE(RunViewer(r, v, "GONE.REP"));
  p.MakeDirs("DIR.REP");
  EXPECT_FALSE(RunViewer(r, v, "DIR.REP"));
  EXPECT_EQ(prompter.shown, (std::vector<std::string>{"QUINTRA.REP file is empty",
                                                      "QUINTRA.REP file problem (#2 BROW unit)",
                                                      "QUINTRA.REP file problem (#5 BROW unit)"}));
  // A viewer run on a file that shows ends normally with Esc.
  p.PutFile("OK.REP", "x\r\n");
  // A file that can be shown makes RunViewer return true, and the browser is closed afterwards.
  EXPECT_TRUE(RunViewer(r, v, "OK.REP"));
  EXPECT_FALSE(v.IsOpen());
  // Without a help procedure F1 ends the viewer, which then counts as normal.
  ReportFiles bare{s, con, {}, "", false};
  term.Key(kKeyF1);
  EXPECT_TRUE(RunViewer(bare, v, "OK.REP"));
}

// ---- the copy ----

struct CopyTest : ReportFileTest {
  void SetUp() override {
    p.PutFile("QUINTRA.REP", Lines(2000));
    // A fixed stamp on the report lets a later test check that a copy carries the same stamp.
    // SetStamp returning 0 is taken as success.
    ASSERT_EQ(p.SetStamp("QUINTRA.REP", (uint32_t{12 << 9 | 3 << 5 | 15} << 16) | (9 << 11)), 0);
  }
  // Types a name in the dialog and presses Enter.
  void Name(const std::string& typed) {
    term.Type(typed);
    term.Key(kKeyEnter);
  }
  // The message that ends a copy to the host file `host`.
  static std::string CopiedTo(const std::string& host) {
    // realpath resolves links and relative parts, so the expected message names the file the copy
    // actually reached. If it fails, the host path is used as given. realpath allocates the result
    // with malloc, hence free.
    char* real = realpath(host.c_str(), nullptr);
    const std::string where = real ? real : host;
    free(real);
    return " Report copied to " + where + " ";
  }
};

// What the target is decides, as for cp: a link to a regular file has that file replaced
// and stays a link; a device, a pipe, a folder or a link to nothing is refused with the
// reason; a read-only file is refused as a failed copy. Files outside the suite keep
// every byte but the one the user named, and no temporary is left anywhere.
TEST_F(CopyTest, TheTargetIsWhatItSeems) {
  FakePlatform outside;
  const std::string root = p.Root() + "/";
  struct Case {
    const char* typed;
    std::function<void()> make;
    std::string overwrite;  // "Y": the overwrite question is asked and answered so
    std::function<std::vector<std::string>()> shown;
    std::function<void()> check;
  };
  // Links are made in the suite folder; the target may be relative to it or absolute.
  auto link = [&](const std::string& target, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), (root + name).c_str()), 0) << name;
  };
  auto isLinkTo = [&](const std::string& name, const std::string& target) {
    char buf[4096];
    // When readlink fails, n is -1 and the name compares as "" against the expected target.
    const ssize_t n = readlink((root + name).c_str(), buf, sizeof buf);
    EXPECT_EQ(n > 0 ? std::string(buf, static_cast<size_t>(n)) : "", target) << name;
  };
  const std::vector<Case> cases = {
      {"link.txt",
       [&] {
         p.PutFile("KEEP.TXT", "old bytes");
         link("KEEP.TXT", "LINK.TXT");
       },
       "Y",
       [&] {
         // The question names the link, but the final message names the regular file behind it.
         return std::vector<std::string>{"Overwrite file LINK.TXT y/N ",
                                         CopiedTo(root + "KEEP.TXT")};
       },
       [&] {
         isLinkTo("LINK.TXT", "KEEP.TXT");
         EXPECT_EQ(p.GetFile("KEEP.TXT"), Lines(2000));
       }},
      {"far.txt",
       [&] {
         outside.PutFile("TARGET.TXT", "outside bytes");
         link(outside.Root() + "/TARGET.TXT", "FAR.TXT");
       },
       "Y",
       [&] {
         return std::vector<std::string>{"Overwrite file FAR.TXT y/N ",
                                         CopiedTo(outside.Root() + "/TARGET.TXT")};
       },
       [&] {
         isLinkTo("FAR.TXT", outside.Root() + "/TARGET.TXT");
         EXPECT_EQ(outside.GetFile("TARGET.TXT"), Lines(2000));
       }},
      {"dev.txt", [&] { link("/dev/null", "DEV.TXT"); }, "",
       [] { return std::vector<std::string>{" Can not copy to DEV.TXT: it is a device "}; },
       [&] { isLinkTo("DEV.TXT", "/dev/null"); }},
      {"pipe.txt", [&] { ASSERT_EQ(mkfifo((root + "PIPE.TXT").c_str(), 0644), 0); }, "",
       [] { return std::vector<std::string>{" Can not copy to PIPE.TXT: it is a pipe (FIFO) "}; },
       [&] {
         struct stat st;
         ASSERT_EQ(lstat((root + "PIPE.TXT").c_str(), &st), 0);
         EXPECT_TRUE(S_ISFIFO(st.st_mode));
       }},
      {"dir.txt", [&] { p.MakeDirs("DIR.TXT"); }, "",
       [] { return std::vector<std::string>{" Can not copy to DIR.TXT: it is a folder "}; },
       [&] { EXPECT_EQ(p.Entries("DIR.TXT"), std::vector<std::string>{}); }},
      {"gone.txt", [&] { link("NOWHERE.TXT", "GONE.TXT"); }, "",
       [] {
         return std::vector<std::string>{" Can not copy to GONE.TXT: it is a link to nothing "};
       },
       [&] {
         isLinkTo("GONE.TXT", "NOWHERE.TXT");
         EXPECT_FALSE(p.HasFile("NOWHERE.TXT"));
       }},
      {"ro.txt",
       [&] {
         p.PutFile("RO.TXT", "read only");
         ASSERT_EQ(p.SetAttr("RO.TXT", kAttrReadOnly), 0);
       },
       "Y",
       [] {
         // A read-only target is still offered for overwriting; after Y the copy fails with "Error
         // reported" and the file keeps its bytes.
         return std::vector<std::string>{"Overwrite file RO.TXT y/N ", "Error reported"};
       },
       [&] { EXPECT_EQ(p.GetFile("RO.TXT"), "read only"); }},
      {"rolink.txt",
       [&] {
         outside.PutFile("RO.TXT", "outside, read only");
         ASSERT_EQ(outside.SetAttr("RO.TXT", kAttrReadOnly), 0);
         link(outside.Root() + "/RO.TXT", "ROLINK.TXT");
       },
       "Y",
       [] {
         return std::vector<std::string>{"Overwrite file ROLINK.TXT y/N ", "Error reported"};
       },
       [&] {
         isLinkTo("ROLINK.TXT", outside.Root() + "/RO.TXT");
         EXPECT_EQ(outside.GetFile("RO.TXT"), "outside, read only");
       }},
  };
  // All cases share the suite folder p and use distinct names. Before each copy the test snapshots
  // outside, queues the overwrite answer and clears copy_target so the dialog starts empty.
  // Afterwards the report must be unchanged, nothing may be new outside, and no file starting with
  // '.' may be left in the suite.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    c.make();
    const std::vector<std::string> outsideBefore = outside.Entries();
    prompter.shown.clear();
    prompter.Answer(c.overwrite);
    r.copy_target = "";
    Name(c.typed);
    CopyReportFile(r, "QUINTRA.rep");
    EXPECT_EQ(prompter.shown, c.shown());
    c.check();
    EXPECT_EQ(p.GetFile("QUINTRA.REP"), Lines(2000));
    EXPECT_EQ(outside.Entries(), outsideBefore) << "nothing new outside, no temporary";
    for (const std::string& name : p.Entries()) EXPECT_NE(name[0], '.') << name;
  }
}

TEST_F(CopyTest, NewTargetGetsContentsAndStampInUpperCase) {
  // The name is typed in lower case; the file is created and remembered as OUT.TXT.
  Name("out.txt");
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(prompter.shown, std::vector<std::string>{CopiedTo(p.Root() + "/OUT.TXT")});
  EXPECT_EQ(r.copy_target, "OUT.TXT");
  EXPECT_EQ(p.GetFile("OUT.TXT"), Lines(2000));
  // a and b start unequal, so the check only passes if GetStamp filled both with the same stamp.
  uint32_t a = 0, b = 1;
  p.GetStamp("QUINTRA.REP", a);
  p.GetStamp("OUT.TXT", b);
  EXPECT_EQ(a, b);
  // The dialog as placed, with the typed name forced to upper case.
  const Screen& typed = term.frames.back();
  EXPECT_EQ(typed.RowText(11).substr(24, 13), "New filename:");
  EXPECT_EQ(typed.RowText(12).substr(24, 31), "OUT.TXT" + std::string(24, ' '));
  EXPECT_NE(typed.RowText(9).find("Copy Report to disk"), std::string::npos);
  // The next dialog starts with the last accepted name; Esc empties it.
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(term.frames.back().RowText(12).substr(24, 8), "OUT.TXT ");
  EXPECT_EQ(r.copy_target, "");
}

// A drive letter in the typed name is the folder of its QNT_DRIVE_ variable; a drive
// without one is named with its variable and nothing is written anywhere, least of all at
// the root of the file system.
TEST_F(CopyTest, DriveLettersNameTheFoldersOfTheirVariables) {
  FakePlatform drive;  // a folder outside the suite
  drive.MakeDirs("sub");
  // A name built from the process id keeps the check for a stray file at "/" apart from other
  // runs.
  const std::string file = "Q" + std::to_string(getpid() % 10000000) + ".TXT";
  struct Case {
    std::string typed;
    std::map<std::string, std::string> env;
    std::string lands;    // where the copy lands, below the drive folder; "": nowhere
    std::string message;  // "": none
  };
  const std::string outside = drive.Root();
  const std::vector<Case> cases = {
      {"A:\\" + file, {{"QNT_DRIVE_A", outside}}, file, ""},
      {"a:" + file, {{"QNT_DRIVE_A", outside + "/"}}, file, ""},
      {"B:\\SUB\\" + file, {{"QNT_DRIVE_B", outside}}, "sub/" + file, ""},
      {"C:\\" + file,
       {{"QNT_DRIVE_A", outside}},
       "",
       " Drive C: has no folder: set QNT_DRIVE_C to one "},
      {"z:" + file, {{"QNT_DRIVE_Z", ""}}, "", " Drive Z: has no folder: set QNT_DRIVE_Z to one "},
      {"A:\\" + file,
       {{"QNT_DRIVE_A", outside + "/gone"}},
       "",
       " Can not create new file A:\\" + file + " (3)"},
  };
  const std::vector<std::string> suiteBefore = p.Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case replaces the whole environment, so a drive variable from one case is gone in the
    // next.
    p.env = c.env;
    prompter.shown.clear();
    r.copy_target = "";
    Name(c.typed);
    CopyReportFile(r, "QUINTRA.rep");
    EXPECT_EQ(prompter.shown, c.message.empty()
                                  ? std::vector<std::string>{CopiedTo(outside + "/" + c.lands)}
                                  : std::vector<std::string>{c.message});
    EXPECT_EQ(p.Entries(), suiteBefore) << "nothing in the suite";
    EXPECT_FALSE(std::filesystem::exists("/" + file)) << "nothing at the root";
    if (c.lands.empty()) {
      EXPECT_EQ(drive.Entries(), std::vector<std::string>{"sub"});
      EXPECT_EQ(drive.Entries("sub"), std::vector<std::string>{});
      EXPECT_EQ(r.copy_target, "");
    } else {
      EXPECT_TRUE(drive.GetFile(c.lands) == Lines(2000));
      // The copy is removed after each success so later cases start with only an empty sub in the
      // drive folder.
      std::filesystem::remove(std::filesystem::path(outside) / c.lands);
    }
  }
}

TEST_F(CopyTest, TheReportAsItsOwnTargetChangesNothing) {
  // All three spellings name the report itself. The overwrite question is asked with the typed
  // name in upper case and answered Y, yet no further message follows and the report keeps its
  // 2000 lines.
  for (const char* own : {"QUINTRA.REP", "quintra.rep", ".\\QUINTRA.REP"}) {
    prompter.shown.clear();
    prompter.Answer("Y");
    r.copy_target = "";
    Name(own);
    CopyReportFile(r, "QUINTRA.rep");
    std::string upper = own;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(prompter.shown, std::vector<std::string>{"Overwrite file " + upper + " y/N "});
    EXPECT_EQ(p.GetFile("QUINTRA.REP"), Lines(2000));
    for (const std::string& name : p.Entries()) EXPECT_NE(name[0], '.') << name;
  }
}

TEST_F(CopyTest, OverwriteOnlyOnY) {
  struct Case {
    std::string answer;
    bool overwritten;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"x", false}, {"\r", false}};
  for (const Case& c : cases) {
    p.PutFile("OLD.TXT", "old");
    prompter.shown.clear();
    prompter.Answer(c.answer);
    r.copy_target = "";
    Name("old.txt");
    CopyReportFile(r, "QUINTRA.rep");
    std::vector<std::string> shown{"Overwrite file OLD.TXT y/N "};
    if (c.overwritten) shown.push_back(CopiedTo(p.Root() + "/OLD.TXT"));
    EXPECT_EQ(prompter.shown, shown);
    EXPECT_EQ(p.GetFile("OLD.TXT"), c.overwritten ? Lines(2000) : "old") << c.answer;
    EXPECT_EQ(r.copy_target, c.overwritten ? "OLD.TXT" : "") << c.answer;
  }
  // After a refusal the next dialog starts empty.
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(term.frames.back().RowText(12).substr(24, 31), std::string(31, ' '));
}

TEST_F(CopyTest, FailedCopyRemovesItsTarget) {
  // 5000 bytes is less than the 2000-line report (135 + 1440 + 15300 + 18018 = 34893 bytes). The
  // copy fails, and neither FULL.TXT nor a dot-named temporary remains.
  p.disk_space = 5000;
  Name("full.txt");
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(prompter.shown, std::vector<std::string>{"Error reported"});
  EXPECT_FALSE(p.HasFile("FULL.TXT"));
  for (const std::string& name : p.Entries()) EXPECT_NE(name[0], '.') << name;
  // An old file chosen for overwriting stays whole when the copy fails.
  p.PutFile("KEEP.TXT", "keep me");
  // The space limit is set to -1 and fail_rename is set; with these the overwrite of KEEP.TXT
  // still fails and the old bytes stay.
  p.disk_space = -1;
  p.fail_rename = true;
  prompter.shown.clear();
  prompter.Answer("Y");
  EXPECT_EQ(r.copy_target, "FULL.TXT");  // a failed copy keeps the name it was given
  r.copy_target = "";
  Name("keep.txt");
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(prompter.shown,
            (std::vector<std::string>{"Overwrite file KEEP.TXT y/N ", "Error reported"}));
  EXPECT_EQ(p.GetFile("KEEP.TXT"), "keep me");
}

TEST_F(CopyTest, TargetThatCannotBeCreated) {
  // The folder nodir does not exist: the upper-cased name, backslash kept, appears with (3),
  // nothing is remembered and no folder is made.
  Name("nodir\\x.txt");
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(prompter.shown, std::vector<std::string>{" Can not create new file NODIR\\X.TXT (3)"});
  EXPECT_EQ(r.copy_target, "");
  EXPECT_FALSE(p.HasFile("nodir"));
}

TEST_F(CopyTest, CancelEscRightButtonAndEmptyNameCopyNothing) {
  struct Case {
    // Alt-C, Esc, a right click, Enter on Cancel after two Tabs, Enter with an empty name, and F1
    // followed by kAltK all leave the dialog without copying.
    std::function<void(HeadlessTerminal&)> script;
  } cases[] = {
      {[](HeadlessTerminal& t) {
        t.Type("a.txt");
        t.Key(0x2E00);
      }},  // Alt-C
      {[](HeadlessTerminal& t) {
        t.Type("a.txt");
        t.Key(kKeyEsc);
      }},
      {[](HeadlessTerminal& t) {
        t.Type("a.txt");
        t.Click(kMouseRight, 1, 1);
      }},
      {[](HeadlessTerminal& t) {
        t.Keys({kKeyTab, kKeyTab, kKeyEnter});
      }},                                               // on Cancel
      {[](HeadlessTerminal& t) { t.Key(kKeyEnter); }},  // no name
      {[](HeadlessTerminal& t) {
        t.Keys({kKeyF1, kAltK});
      }},  // F1 shows nothing
  };
  for (const Case& c : cases) {
    // Each case gets its own terminal, so a key left over by one cannot reach the next, and
    // Pending() shows that every scripted key was read.
    RecordingTerminal t;
    Console k{t};
    ReportFiles rf{s, k, {}, "", false};
    rf.copy_target = "";
    c.script(t);
    CopyReportFile(rf, "QUINTRA.rep");
    EXPECT_EQ(rf.copy_target, "");
    EXPECT_FALSE(p.HasFile("A.TXT"));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(t.Pending(), 0u);
  }
  EXPECT_TRUE(topics.empty());
}

TEST_F(CopyTest, LeftClickOnOkAccepts) {
  con.screen.Clear(0x1E);
  term.Type("click.txt");
  // The click falls on the dialog's OK button and accepts the typed name like Enter does.
  term.Click(kMouseLeft, 15, 31);
  CopyReportFile(r, "QUINTRA.rep");
  EXPECT_EQ(p.GetFile("CLICK.TXT"), Lines(2000));
}

}  // namespace
}  // namespace qnt
