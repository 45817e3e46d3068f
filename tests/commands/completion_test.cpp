// The bash completion of the programs and tools: options, the verbs of qntdrv and qnthelp,
// and the files each operand takes, completed in a directory of sample files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/commands.h"
#include "support/run_program.h"

namespace qnt::testing {
namespace {

// What bash offers for the last of `words` (the word being completed), sorted.
std::vector<std::string> Complete(const std::vector<std::string>& words, const std::string& dir) {
  std::vector<std::string> args{
      "-c",
      "source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _quintra && "
      "printf '%s\\n' \"${COMPREPLY[@]}\"",
      QNT_COMPLETION};
  args.insert(args.end(), words.begin(), words.end());
  ProgramOptions o;
  o.dir = dir;
  ProgramRun r = RunProgram("/bin/bash", args, o);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> offered;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) offered.push_back(line);
  std::sort(offered.begin(), offered.end());
  return offered;
}

TEST(Completion, VerbsOptionsAndFiles) {
  TempDir dir;
  for (const char* f : {"mine.drv", "L649._R_", "old._r_", "QNT.HLP", "slip.png", "notes.txt"})
    std::ofstream(dir.path() + "/" + f) << "x";
  std::filesystem::create_directory(dir.path() + "/R");
  using V = std::vector<std::string>;
  struct Case {
    V words;
    V offered;
  } cases[] = {
      {{"qntdrv", ""}, {"compile", "dump"}},
      {{"qnthelp", "d"}, {"dump"}},
      {{"qntdrv", "dump", ""}, {"L649._R_", "R", "old._r_"}},
      {{"qntdrv", "compile", ""}, {"R", "mine.drv"}},
      {{"qntdrv", "compile", "mine.drv", ""}, {"L649._R_", "R", "old._r_"}},
      {{"qntdrv", "dump", "L649._R_", ""}, {}},
      {{"qnthelp", "dump", ""}, {"QNT.HLP", "R"}},
      {{"qntsetup", "--overwrite", ""}, {"R"}},
      {{"qntsetup", "--o"}, {"--overwrite"}},
      {{"qntmenu", ""}, {}},
      {{"qnt05", "--"}, {"--help", "--version"}},
      {{"qntdrv", "--v"}, {"--version"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(Complete(c.words, dir.path()), c.offered);
  }
}

TEST(Completion, OffersEveryOptionOfEveryProgram) {
  TempDir dir;
  for (const std::string& p : InstalledPrograms()) {
    SCOPED_TRACE(p);
    std::vector<std::string> options = HelpOptions(p);
    std::sort(options.begin(), options.end());
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(Complete({p, "--"}, dir.path()), options);
  }
}

}  // namespace
}  // namespace qnt::testing
