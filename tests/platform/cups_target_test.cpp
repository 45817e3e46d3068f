// The "cups:QUEUE" printer target against a CUPS scheduler of the test's own (its queues
// write their jobs to files): one job of one page per load on the queue's paper, and every
// queue or job that cannot print is the printer's I/O error with what CUPS answered.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/fake/fake_platform.h"
#include "support/cups_server.h"
#include "support/pdf_pages.h"

namespace qnt {
namespace {

using namespace std::string_literals;

std::string Load(int column) {
  std::string cols(480, '\0');
  cols[static_cast<size_t>(column)] = '\xff';
  return "\x1bK\xe0\x01"s + cols + "\r\n\x1b@";
}

// Sets an environment variable for the test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    had_ = getenv(name) != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class CupsTarget : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (CupsServer::DaemonPath().empty()) return;
    server_ = new CupsServer;
    std::vector<CupsQueueSpec> queues(5);
    queues[0].name = "TESTQ";
    queues[0].isDefault = true;
    queues[1].name = "A4Q";
    queues[1].paper = "A4";
    queues[2].name = "STOPQ";
    queues[2].stopped = true;
    queues[2].message = "Paper jam";
    queues[3].name = "REJQ";
    queues[3].accepting = false;
    queues[3].message = "Closed for the day";
    queues[4].name = "BADQ";
    queues[4].badDevice = true;
    ok_ = server_->Start(queues);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "cupsd is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(ok_) << server_->Error();
    server_env_ = std::make_unique<ScopedEnv>("CUPS_SERVER", server_->Address());
    // The default destination is the server's, not one of the user's own settings.
    home_env_ = std::make_unique<ScopedEnv>("HOME", os.Root());
    lpdest_env_ = std::make_unique<ScopedEnv>("LPDEST", "");
    unsetenv("LPDEST");
    unsetenv("PRINTER");
  }

  int Print(const std::string& target, const std::string& bytes) {
    os.env["QNT_LPT2"] = target;
    int h = -1;
    if (int e = os.OpenPrinter(2, h); e != 0) return e;
    size_t put = 0;
    if (int e = os.Write(h, bytes.data(), bytes.size(), put); e != 0) return e;
    return os.Close(h);
  }

  static CupsServer* server_;
  static bool ok_;
  FakePlatform os;
  std::unique_ptr<ScopedEnv> server_env_, home_env_, lpdest_env_;
};

CupsServer* CupsTarget::server_ = nullptr;
bool CupsTarget::ok_ = false;

TEST_F(CupsTarget, EveryLoadIsAJobOfOnePageOnTheQueuesPaper) {
  struct Case {
    const char* name;
    std::string target;
    std::string queue;  // that prints it
    double widthPt, heightPt;
  } cases[] = {
      {"the queue's paper", "cups:TESTQ", "TESTQ", 612, 792},
      {"the default destination", "cups:", "TESTQ", 612, 792},
      {"another queue's paper", "cups:A4Q?x=10", "A4Q", 595.28, 841.89},
      {"paper asked for", "cups:TESTQ?media=a4&y=5", "TESTQ", 595.28, 841.89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = server_->CompletedJobs(c.queue);
    ASSERT_EQ(Print(c.target, Load(60)), 0) << os.TakePrinterMessage();
    EXPECT_EQ(server_->CompletedJobs(c.queue), before + 1) << "done when the port is closed";
    const std::string out = server_->OutputPath(c.queue);
    std::vector<PdfPageSize> pages;
    std::string error;
    ASSERT_TRUE(ReadPdfPages(out, pages, error)) << error;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].widthPt, c.widthPt, 0.1);
    EXPECT_NEAR(pages[0].heightPt, c.heightPt, 0.1);
    GrayImage img;
    ASSERT_TRUE(RasterizePage(out, 1, 120, img, error)) << error;
    EXPECT_EQ(FindMarks(img).size(), 1u);
  }

  // Two loads closed at once: two jobs, the queue's file holding the second.
  const int before = server_->CompletedJobs("TESTQ");
  ASSERT_EQ(Print("cups:TESTQ", Load(10) + Load(300)), 0) << os.TakePrinterMessage();
  EXPECT_EQ(server_->CompletedJobs("TESTQ"), before + 2);
  GrayImage img;
  std::string error;
  ASSERT_TRUE(RasterizePage(server_->OutputPath("TESTQ"), 1, 120, img, error)) << error;
  const std::vector<Mark> marks = FindMarks(img);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].x, (300 + 0.5) * 2, 1);
}

// A queue that cannot take the load is found when the port is opened; a job that ends in an
// error when it is closed (and it is cancelled, so the load can be printed again).
TEST_F(CupsTarget, QueuesAndJobsThatCannotPrintAreThePrintersError) {
  struct Case {
    const char* target;
    std::string message;  // its start
    bool atOpen;
  } cases[] = {
      {"cups:NOPE", "queue NOPE: The printer or class does not exist.", true},
      {"cups:STOPQ", "queue STOPQ is stopped: Paper jam", true},
      {"cups:REJQ", "queue REJQ does not accept jobs: Closed for the day", true},
      {"cups:TESTQ?media=napkin", "\"media=napkin\": unknown paper", true},
      {"cups:BADQ", "job ", false},  // its device file cannot be opened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    os.env["QNT_LPT2"] = c.target;
    int h = -1;
    const int opened = os.OpenPrinter(2, h);
    if (c.atOpen) {
      EXPECT_EQ(opened, kDosDeviceFault);
      EXPECT_EQ(os.TakePrinterMessage(), c.message);
      continue;
    }
    ASSERT_EQ(opened, 0) << os.TakePrinterMessage();
    const std::string load = Load(60);
    size_t put = 0;
    ASSERT_EQ(os.Write(h, load.data(), load.size(), put), 0);
    EXPECT_EQ(os.Close(h), kDosDeviceFault);
    const std::string message = os.TakePrinterMessage();
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    EXPECT_NE(message.find(" on BADQ stopped: "), std::string::npos) << message;
    EXPECT_EQ(server_->ActiveJobs("BADQ"), 0) << "the failed job is not left in the queue";
  }
}

// Without a server every cups: target is the printer's I/O error, and says so.
TEST(CupsTargetWithoutServer, NoServerIsThePrintersError) {
  FakePlatform os;
  ScopedEnv server("CUPS_SERVER", "127.0.0.1:1");  // a port no print server listens on
  os.env["QNT_LPT1"] = "cups:TESTQ";
  int h = -1;
  EXPECT_EQ(os.OpenPrinter(1, h), kDosDeviceFault);
  const std::string message = os.TakePrinterMessage();
  EXPECT_EQ(message.rfind("no CUPS server at 127.0.0.1:1 (", 0), 0u) << message;
}

}  // namespace
}  // namespace qnt
