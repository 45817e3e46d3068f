// qnt05 printing to CUPS queues of a scheduler of the test's own, on a terminal emulator:
// a ticket file becomes one job of one page per load (read back from the queue's device
// file after each load, with one mark per number played), the alignment test marks every
// position, and a stopped or missing queue is " Printer problem" with what CUPS answered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/cups_server.h"
#include "support/pdf_pages.h"
#include "support/suite_fixture.h"
#include "support/ticket_files.h"
#include "terminal/vterm_session.h"

namespace qnt::testing {
namespace {

const std::string kQnt05 = QNT_BIN_DIR "/programs/qnt05";
const std::string kQntSetup = QNT_BIN_DIR "/tools/qntsetup";
constexpr int kTickets = 25;  // a load of 20 tickets (two bet slips of 10) and one of 5
constexpr int kPerLoad = 20;
constexpr int kNumbersPerTicket = 6;
constexpr int kDpi = 150;

// Tickets of six distinct numbers of 1..49.
std::vector<TicketRecord> Tickets() {
  std::vector<TicketRecord> out;
  for (int t = 0; t < kTickets; ++t) {
    TicketRecord r{};
    for (int n = 0; n < kNumbersPerTicket; ++n)
      r[static_cast<size_t>(n)] = static_cast<uint8_t>((t * 3 + n * 8) % 49 + 1);
    out.push_back(r);
  }
  return out;
}

// What the queue wrote for its last job: its pages, and the marks of its first page.
struct QueueOutput {
  std::vector<PdfPageSize> pages;
  size_t marks = 0;
};

QueueOutput ReadQueueOutput(const CupsServer& cups, const std::string& queue) {
  QueueOutput out;
  std::string error;
  const std::string path = cups.OutputPath(queue);
  EXPECT_TRUE(ReadPdfPages(path, out.pages, error)) << error;
  GrayImage img;
  if (!out.pages.empty() && RasterizePage(path, 1, kDpi, img, error)) {
    out.marks = FindMarks(img).size();
  }
  return out;
}

// Quit from the module menu, answering any offer to save the settings.
void Quit(VtermSession& s) {
  s.Type("Q");
  for (int question = 0; question < 3 && !s.WaitExit(1000); ++question)
    if (s.Text().find("Save changes") != std::string::npos) s.Type("n");
  EXPECT_TRUE(s.Exited()) << s.Text();
  EXPECT_EQ(s.ExitCode(), 0);
}

class CupsPrintTerminal : public SuiteFixture {
 protected:
  void SetUp() override {
    if (CupsServer::DaemonPath().empty()) {
      GTEST_SKIP() << "cupsd is not installed (scripts/install-deps installs it)";
    }
    for (const std::string& p : {kQnt05, kQntSetup})
      if (access(p.c_str(), X_OK) != 0) GTEST_SKIP() << p << " not built";
    ASSERT_TRUE(MakeSuiteWith(kQntSetup)) << "qntsetup failed";
    std::vector<CupsQueueSpec> queues(2);
    queues[0].name = "TESTQ";
    queues[1].name = "STOPQ";
    queues[1].stopped = true;
    queues[1].message = "Paper jam";
    ASSERT_TRUE(cups.Start(queues)) << cups.Error();
  }

  // qnt05 in the suite with LPT1 going to `target` of the test's scheduler.
  bool StartQnt05(VtermSession& s, const std::string& target) {
    VtermOptions o;
    o.dir = Dir();
    o.env = {{"QNT_LPT1", target},
             {"CUPS_SERVER", cups.Address()},
             {"HOME", Dir()},  // no default destination of the user's own
             {"LPDEST", ""},
             {"PRINTER", ""}};
    return s.Start(kQnt05, {}, o);
  }

  CupsServer cups;
};

TEST_F(CupsPrintTerminal, EveryLoadOfATicketFileIsAJobOfOnePage) {
  const std::vector<TicketRecord> tickets = Tickets();
  os.PutFile("T/CUPS25._T_",
             TicketFileBytes({.title = "Cups file", .notes = "Printed on pages"}, tickets));

  VtermSession s;
  ASSERT_TRUE(StartQnt05(s, "cups:TESTQ")) << s.Error();
  ASSERT_TRUE(s.WaitFor("Transfer Ticket File to Bet Slips")) << s.Text();
  s.Type("T");
  ASSERT_TRUE(s.WaitFor(" files) ")) << s.Text();
  ASSERT_NE(s.Text().find("CUPS25._T_"), std::string::npos) << s.Text();
  s.Key(VTERM_KEY_ENTER);

  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(::testing::Message() << "load " << load + 1);
    ASSERT_TRUE(s.WaitFor("Load the Bet Slips")) << s.Text();
    s.Type("k");  // O&K: the job is done when the repeat question shows
    ASSERT_TRUE(s.WaitFor("Repeat printing of this load?  Y/n ", 15000)) << s.Text();
    EXPECT_EQ(cups.CompletedJobs("TESTQ"), load + 1);
    const QueueOutput out = ReadQueueOutput(cups, "TESTQ");
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_NEAR(out.pages[0].widthPt, 612, 0.1) << "the queue's letter paper";
    EXPECT_NEAR(out.pages[0].heightPt, 792, 0.1);
    const int inLoad = std::min(kPerLoad, kTickets - load * kPerLoad);
    EXPECT_EQ(out.marks, static_cast<size_t>(inLoad * kNumbersPerTicket));
    s.Type("n");
  }
  ASSERT_TRUE(s.WaitFor("Printer Test for Bet Slip printing")) << s.Text();
  s.Drain();
  EXPECT_EQ(s.Text().find("Printer problem"), std::string::npos);
  Quit(s);
}

// The alignment test (menu item 4) on a queue that prints, one that is stopped and one that
// does not exist.
TEST_F(CupsPrintTerminal, AlignmentTestAndQueuesThatCannotPrint) {
  struct Case {
    std::string target;
    std::string problem;  // "" = it prints
  } cases[] = {
      {"cups:TESTQ", ""},
      {"cups:STOPQ", " Printer problem: queue STOPQ is stopped: Paper jam "},
      {"cups:NOPE", " Printer problem: queue NOPE: The printer or class does not exist. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    VtermSession s;
    ASSERT_TRUE(StartQnt05(s, c.target)) << s.Error();
    ASSERT_TRUE(s.WaitFor("Printer Test for Bet Slip printing")) << s.Text();
    s.Type("P");
    ASSERT_TRUE(s.WaitFor("PRINT ALIGNMENT TEST")) << s.Text();
    s.Type("y");
    if (c.problem.empty()) {
      ASSERT_TRUE(s.WaitFor(" TEST FOR ", 15000)) << s.Text();
      const QueueOutput out = ReadQueueOutput(cups, "TESTQ");
      ASSERT_EQ(out.pages.size(), 1u);
      EXPECT_EQ(out.marks, 2u * 10 * 49) << "every number of both bet slips of 10 tickets";
    } else {
      ASSERT_TRUE(s.WaitFor(c.problem, 15000)) << s.Text();
      s.Type("x");  // the message, then one more key
      s.Type("x");
      ASSERT_TRUE(s.WaitFor(" TEST FOR ")) << s.Text();
    }
    s.Type("x");
    ASSERT_TRUE(s.WaitFor("Printer Test for Bet Slip printing")) << s.Text();
    Quit(s);
  }
  EXPECT_EQ(cups.ActiveJobs("STOPQ"), 0) << "nothing was left waiting in the stopped queue";
}

}  // namespace
}  // namespace qnt::testing
