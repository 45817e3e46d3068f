#pragma once
// The suite of a program or terminal test: a fresh temporary suite directory (removed
// afterwards), the message window's script, the suite state over them, and a headless
// terminal with its console.
//
//   struct Qnt05Program : SuiteFixture { ... };          // program tests: the whole program
//   TEST_F(Qnt05Program, ...) {                           // in-process on `os` and `term`
//     os.PutFile("QNT.DEF", ...);  term.Keys({...});
//     EXPECT_EQ(RunQnt05(os, term), 0);
//     EXPECT_TRUE(MessageShown(" Printer problem "));
//   }
//   TEST_F(QntMenuTerminal, ...) {                        // terminal tests: the real programs
//     ASSERT_TRUE(MakeSuiteWith(kQntSetup));              // a suite as a user makes one
//     s.Start(kQntMenu, {}, {.dir = Dir()});
//   }
#include <gtest/gtest.h>

#include <string>

#include "common/suite.h"
#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"
#include "support/help_fixture.h"
#include "support/scripted_prompter.h"

namespace qnt {

class SuiteFixture : public ::testing::Test {
 protected:
  // The suite directory; a host path.
  const std::string& Dir() const { return os.Root(); }
  // Makes the directory a whole suite with the set-up program at `setupTool` (its output
  // goes nowhere); false when the program failed.
  bool MakeSuiteWith(const std::string& setupTool);
  // Puts the help file with every topic the programs ask for (support/help_fixture.h).
  void PutHelpFile();
  // An executable module program: a shell script `body` under the name `file`.
  void PutModule(const std::string& file, const std::string& body);
  // True when some screen shown to the user had `text` in the message window (row 12); on
  // `term`, or on a terminal of the test's own.
  bool MessageShown(const std::string& text) const { return MessageShown(term, text); }
  static bool MessageShown(const HeadlessTerminal& t, const std::string& text);

  FakePlatform os;
  ScriptedPrompter prompter;
  Suite suite{os, &prompter};
  HeadlessTerminal term;
  Console con{term};
};

}  // namespace qnt
