// Every installed program and tool, run as a user runs it: --help and --version answer on
// standard output with exit code 0, a wrong option or wrong operands give the usage on
// standard error and exit code 2, and none of it touches the terminal or the directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/commands.h"
#include "platform/build_info.h"
#include "support/run_program.h"

namespace qnt::testing {
namespace {

// rfind from position 0 can match only at the start, so this is a prefix test; an empty prefix
// always matches.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

TEST(CommandLines, EveryProgramAnswersHelpVersionAndWrongOptionsAlike) {
  const std::vector<std::string> programs = InstalledPrograms();
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(programs.empty());
  for (const std::string& p : programs) {
    SCOPED_TRACE(p);
    const std::string path = ProgramPath(p);
    // ProgramPath gives an empty path when no executable is found under the build's programs or
    // tools directory.
    ASSERT_FALSE(path.empty()) << "not built";
    // A fresh empty directory for each program, used as the runs' working directory and checked at
    // the end.
    TempDir dir;
    ProgramOptions o;
    o.dir = dir.path();
    // Each run gets TERM=dumb in its environment.
    o.env = {{"TERM", "dumb"}};

    ProgramRun help = RunProgram(path, {"--help"}, o);
    EXPECT_EQ(help.exit_code, 0);
    // The help text must open with the usage line, hold an options section and name the program's
    // manual page as p(1).
    EXPECT_TRUE(StartsWith(help.out, "usage: " + p)) << help.out;
    EXPECT_NE(help.out.find("\noptions:\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(p + "(1)"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    ProgramRun version = RunProgram(path, {"--version"}, o);
    EXPECT_EQ(version.exit_code, 0);
    // Exactly one line: the name, the suite tag in parentheses and the build's version.
    EXPECT_EQ(version.out, p + " (QUINTRA) " + std::string(SuiteVersion()) + "\n");
    EXPECT_EQ(version.err, "");

    // The usage is the help text up to the first blank line, keeping the newline that ends its
    // last line; without a blank line find gives npos, npos + 1 wraps to 0, and the usage is
    // empty.
    const std::string usage = help.out.substr(0, help.out.find("\n\n") + 1);
    struct Wrong {
      std::vector<std::string> args;
      std::string problem;
    } wrongs[] = {
        {{"--no-such-option"}, "unknown option --no-such-option"},
        {{"-q"}, "unknown option -q"},
        {{"--version=2"}, "option --version takes no value"},
    };
    // Each wrong option must leave standard output empty and give the exact problem line followed
    // by that usage.
    for (const Wrong& w : wrongs) {
      ProgramRun r = RunProgram(path, w.args, o);
      EXPECT_EQ(r.exit_code, 2) << w.args[0];
      EXPECT_EQ(r.out, "") << w.args[0];
      EXPECT_EQ(r.err, p + ": " + w.problem + "\n" + usage) << w.args[0];
    }
    // Checked after all five runs of this program.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing is written";
  }
}

// Operand errors per program: each case names the program, its arguments and the problem line
// expected.
TEST(CommandLines, OperandsEachProgramCannotTake) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {"qntmenu", {"suite"}, "takes no operands"},
      {"qnt05", {"x", "y"}, "takes no operands"},
      {"qntsetup", {}, "the suite directory is missing"},
      {"qntsetup", {"a", "b"}, "one directory only"},
      {"qntdrv", {}, "what to do is missing"},
      {"qntdrv", {"dump"}, "dump: too few operands (it takes 1)"},
      {"qntdrv", {"compile", "a.drv"}, "compile: too few operands (it takes 2)"},
      {"qntdrv", {"shrink", "a"}, "unknown command shrink"},
      {"qnthelp", {"dump", "a", "b"}, "dump: too many operands (it takes 1)"},
      {"qnthelp", {"--", "--help"}, "unknown command --help"},
      {"qntpreview", {}, "a driver, printer bytes and a picture are needed"},
      {"qntpreview", {"a._R_", "LPT1.PRN"}, "a driver, printer bytes and a picture are needed"},
      {"qntpreview", {"--ruler"}, "--ruler takes one PDF file or CUPS queue"},
      {"qntpreview", {"--ruler", "--boxes", "r.pdf"}, "--ruler takes one PDF file or CUPS queue"},
      {"qntpreview", {"--ruler", "--media=napkin", "r.pdf"}, "--media=napkin: unknown paper"},
      {"qntpreview",
       {"--ruler", "--media=a4", "cups:inkjet"},
       "the paper of a queue is given as media=NAME after a \"?\""},
      {"qntpreview",
       {"--ruler", "cups:inkjet?x=abc"},
       "cups:inkjet?x=abc: \"x=abc\": a shift in millimetres, -1000 to 1000"},
      {"qntpreview", {"--ruler", "pdf:r.pdf"}, "the ruler goes to a CUPS queue or a file name"},
      {"qntpreview", {"--ruler", "--last", "r.pdf"}, "--ruler takes one PDF file or CUPS queue"},
      {"qntpreview",
       {"--ruler", "--pdf=p.pdf", "r.pdf"},
       "--ruler takes one PDF file or CUPS queue"},
      {"qntpreview", {"--job=0", "a", "b", "c.png"}, "--job=0: a job number from 1"},
      {"qntpreview", {"--job=2x", "a", "b", "c.png"}, "--job=2x: a job number from 1"},
      {"qntpreview",
       {"--job=2", "--last", "a", "b", "c.png"},
       "--job and --last cannot be given together"},
      {"qntpreview", {"--pdf=", "a", "b"}, "--pdf names the PDF file to write"},
      {"qntpreview", {"--pdf=p.pdf", "a"}, "a driver, printer bytes and a picture are needed"},
      {"qntpreview",
       {"--media=a4", "a", "b", "c.png"},
       "a driver, printer bytes and a picture are needed"},
      {"qntpreview", {"--pdf=p.pdf", "--media=napkin", "a", "b"}, "--media=napkin: unknown paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + ::testing::PrintToString(c.args));
    TempDir dir;
    ProgramOptions o;
    o.dir = dir.path();
    // A new empty working directory per case; no environment is set here, unlike the first test.
    ProgramRun r = RunProgram(ProgramPath(c.program), c.args, o);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    // Only the problem line and the start of the usage are compared, so the usage text itself may
    // differ per program.
    EXPECT_TRUE(StartsWith(r.err, std::string(c.program) + ": " + c.problem + "\nusage: "))
        << r.err;
    // The wrong operands must not create files, such as the PDF names some cases give.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

}  // namespace
}  // namespace qnt::testing
