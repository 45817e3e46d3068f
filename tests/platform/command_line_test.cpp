// The command line every program and tool reads: options anywhere, values, "--", --help
// and --version on standard output, wrong options with the usage on standard error.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/build_info.h"

namespace qnt {
namespace {

// kSpec is a tool named qnttool with two usage lines, a description and two options: "flag" takes
// no value, and "out" takes a value shown as FILE. Every usage, help and version text the tests
// below expect is built from it, so a change here changes all of them.
const CommandSpec kSpec{"qnttool",
                        {"[--flag] [--out=FILE] NAME...", "list"},
                        "Does what a tool does.\n",
                        {{"flag", "", "a flag"}, {"out", "FILE", "where to write"}}};

// Holds what one reading produced: the parsed command line and everything written to standard
// output and standard error.
struct Read {
  CommandLine cmd;
  std::string out, err;
};

// args is taken by value because argv points into its strings, and they must stay alive until
// ReadCommandLine returns. The program name goes in front as argv[0], and argv ends with a null
// pointer as a real one does.
Read ReadArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "qnttool");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  Read r;
  r.cmd = ReadCommandLine(kSpec, static_cast<int>(args.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(CommandLine, OptionsOperandsAndWrongWords) {
  struct Case {
    std::vector<std::string> args;
    int exit;  // -1: the program runs
    std::vector<std::string> operands;
    bool flag;
    std::string out_value;
    std::string problem;  // on standard error, before the usage
  } cases[] = {
      {{}, -1, {}, false, "", ""},
      {{"a", "--flag", "b"}, -1, {"a", "b"}, true, "", ""},
      {{"--out=x.txt", "a"}, -1, {"a"}, false, "x.txt", ""},
      {{"--out", "x.txt", "--out", "y"}, -1, {}, false, "y", ""},
      {{"--fl"}, -1, {}, true, "", ""},  // an unambiguous abbreviation
      {{"--", "--flag", "-"}, -1, {"--flag", "-"}, false, "", ""},
      {{"-"}, -1, {"-"}, false, "", ""},
      {{"--out"}, 2, {}, false, "", "qnttool: option --out needs a value\n"},
      {{"--flag=1"}, 2, {}, false, "", "qnttool: option --flag takes no value\n"},
      {{"-z"}, 2, {}, false, "", "qnttool: unknown option -z\n"},
      {{"a", "--nope=3"}, 2, {}, false, "", "qnttool: unknown option --nope\n"},
      {{"--help=x"}, 2, {}, false, "", "qnttool: option --help takes no value\n"},
  };
  // No case may write to standard output. In a case that runs, "--out x.txt --out y" shows that
  // the last value wins ("y"), and "--fl" shows that an abbreviation with only one match is that
  // option.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r = ReadArgs(c.args);
    EXPECT_EQ(r.out, "");
    if (c.exit < 0) {
      EXPECT_FALSE(r.cmd.exit_code.has_value());
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.cmd.operands, c.operands);
      EXPECT_EQ(r.cmd.Has("flag"), c.flag);
      // Has("out") is expected exactly when a value is expected, so no case here can stand for
      // --out given with an empty value.
      EXPECT_EQ(r.cmd.Has("out"), !c.out_value.empty());
      EXPECT_EQ(r.cmd.Value("out"), c.out_value);
    } else {
      // A wrong word ends the reading with exit code 2 and writes the problem line followed by the
      // whole usage.
      EXPECT_EQ(r.cmd.exit_code, c.exit);
      EXPECT_EQ(r.err, c.problem + UsageText(kSpec));
    }
  }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, HelpText(kSpec)},
      {{"a", "--help", "--nope"}, HelpText(kSpec)},  // answered before the later word is read
      {{"--version"}, "qnttool (QUINTRA) " + std::string(SuiteVersion()) + "\n"},
      {{"--vers"}, VersionText(kSpec)},
  };
  // Help and version exit with code 0 and write nothing to standard error. "--vers" reaches the
  // version through abbreviation, and VersionText must equal the fixed form checked in the case
  // before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Read r = ReadArgs(c.args);
    EXPECT_EQ(r.cmd.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // The help must hold both usage lines, with the second indented under the first, the
  // description, aligned option lines, the built-in --help line and a reference to the manual page
  // qnttool(1).
  const std::string help = HelpText(kSpec);
  for (const char* part : {"usage: qnttool [--flag] [--out=FILE] NAME...\n       qnttool list\n",
                           "Does what a tool does.\n", "  --out=FILE  where to write\n",
                           "  --help      show this help and exit\n", "qnttool(1)"})
    EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
}

TEST(CommandLine, VerbsAndTheirOperands) {
  // Each verb is given with the exact number of operands that must follow it.
  const std::vector<CommandVerb> verbs{{"compile", 2}, {"dump", 1}};
  struct Case {
    std::vector<std::string> operands;
    int verb;
    std::string problem;
  } cases[] = {
      {{"compile", "a", "b"}, 0, ""},
      {{"dump", "a"}, 1, ""},
      {{}, -1, "qnttool: what to do is missing\n"},
      {{"dump"}, -1, "qnttool: dump: too few operands (it takes 1)\n"},
      {{"compile", "a", "b", "c"}, -1, "qnttool: compile: too many operands (it takes 2)\n"},
      {{"Dump", "a"}, -1, "qnttool: unknown command Dump\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.operands));
    std::ostringstream err;
    // FindVerb answers the verb's index in verbs, or -1 with the problem and the usage on err.
    // Verb names match by case ("Dump" is unknown), and the operand count must be exact in both
    // directions.
    EXPECT_EQ(FindVerb(kSpec, c.operands, verbs, err), c.verb);
    EXPECT_EQ(err.str(), c.problem.empty() ? "" : c.problem + UsageText(kSpec));
  }
}

}  // namespace
}  // namespace qnt
