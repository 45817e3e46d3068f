// QNTMENU stopped wherever it waits (a lost terminal, SIGHUP, SIGTERM), run in-process with
// scripted keys: it answers no question, prints and copies nothing, and ends with 128 + the
// signal's number; a stop that comes while a module runs ends the shell once the module is
// back, without a message.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "platform/fake/fake_platform.h"
#include "shell/shell.h"
#include "support/suite_fixture.h"

namespace qnt {
namespace {

struct QntMenuStopTest : SuiteFixture {
  void SetUp() override {
    PutHelpFile();
    os.PutFile("QUINTRA.REP", "Report of the week\r\n");
    os.PutFile("GroupFRM.TXT", "LOTTO GROUP FORM\r\n");
    os.PutFile("QNT05.EXE", "the module, which the runner stands for");
  }
};

TEST_F(QntMenuStopTest, ItEndsWithTheSignalAndDoesNothingMore) {
  struct Case {
    const char* where;
    std::function<void(HeadlessTerminal&)> keys;  // then the stop, unless the module stops
    int signal = SIGHUP;
    bool stop_in_module = false;
  } cases[] = {
      {.where = "the main menu", .keys = [](HeadlessTerminal&) {}},
      {.where = "the report viewer",
       .keys =
           [](HeadlessTerminal& t) {
             t.Keys({'L', 'S', kKeyPgDn});
           },
       .signal = SIGTERM},
      {.where = "the disk copy dialog, a name typed",
       .keys =
           [](HeadlessTerminal& t) {
             t.Keys({'L', 'D'});
             t.Type("copy.txt");
           }},
      {.where = "the question whether the printer is ready",
       .keys =
           [](HeadlessTerminal& t) {
             t.Keys({'M', 'L', kKeyEsc});
           },
       .signal = SIGTERM},
      {.where = "a module run",
       .keys = [](HeadlessTerminal& t) { t.Key('B'); },
       .signal = SIGTERM,
       .stop_in_module = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    HeadlessTerminal t;
    c.keys(t);
    if (!c.stop_in_module) {
      t.Stop(c.signal);
      t.Keys({kKeyEnter, 'y', kKeyEnter});  // typed after the stop: never answers
    }
    ShellOptions options;
    int runs = 0;
    options.run_module = [&](const std::string&) {
      ++runs;
      if (c.stop_in_module) t.Stop(c.signal);  // the signal came while the module ran
      return 0;
    };
    EXPECT_EQ(RunQntMenu(os, t, options), 128 + c.signal);
    EXPECT_EQ(runs, c.stop_in_module ? 1 : 0);
    EXPECT_FALSE(os.HasFile("LPT1.PRN"));
    EXPECT_FALSE(os.HasFile("COPY.TXT"));
    EXPECT_EQ(t.Pending(), c.stop_in_module ? 0u : 3u);
    for (const Screen& s : t.frames) EXPECT_EQ(s.Text().find("Error in a file"), std::string::npos);
  }
}

}  // namespace
}  // namespace qnt
