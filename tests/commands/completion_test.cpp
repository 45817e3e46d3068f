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
  // bash -c takes the completion script as $0 and the words as $1 onward; COMP_CWORD points at the
  // last word, and each COMPREPLY entry is printed on its own line.
  std::vector<std::string> args{
      "-c",
      "source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _quintra && "
      "printf '%s\\n' \"${COMPREPLY[@]}\"",
      QNT_COMPLETION};
  args.insert(args.end(), words.begin(), words.end());
  ProgramOptions o;
  o.dir = dir;
  // Run in `dir`, so file completion sees the sample files.
  ProgramRun r = RunProgram("/bin/bash", args, o);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> offered;
  std::istringstream in(r.out);
  // Blank lines are dropped, so no offers gives an empty list.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) offered.push_back(line);
  // Sorted so the comparison ignores the order bash offers in.
  std::sort(offered.begin(), offered.end());
  return offered;
}

// Sample files in the top directory and in R, t and L, with upper and lower case extensions, one
// for each kind of operand.
TEST(Completion, VerbsOptionsAndFiles) {
  TempDir dir;
  for (const char* f :
       {"mine.drv", "L649._R_", "old._r_", "QNT.HLP", "slip.png", "notes.txt", "ruler.pdf"})
    std::ofstream(dir.path() + "/" + f) << "x";
  // The directories are offered too, so the file cases expect L, R and t.
  std::filesystem::create_directory(dir.path() + "/R");
  std::filesystem::create_directory(dir.path() + "/t");
  std::filesystem::create_directory(dir.path() + "/L");
  // t holds two ticket files, one for each case of extension, and a text file; the ticket cases
  // expect only WEEK12 and pick7.
  for (const char* f :
       {"t/WEEK12._T_", "t/pick7._t_", "t/WEEK12.TXT", "L/LOTTO649._L_", "R/l739._r_"})
    std::ofstream(dir.path() + "/" + f) << "x";
  using V = std::vector<std::string>;
  // The words typed, the last being the one completed (empty for a fresh word), and the sorted
  // offers expected.
  struct Case {
    V words;
    V offered;
  } cases[] = {
      {{"qntdrv", ""}, {"compile", "dump"}},
      {{"qnthelp", "d"}, {"dump"}},
      {{"qntdrv", "dump", ""}, {"L", "L649._R_", "R", "old._r_", "t"}},  // and directories
      {{"qntdrv", "compile", ""}, {"L", "R", "mine.drv", "t"}},
      {{"qntdrv", "compile", "mine.drv", "o"}, {"old._r_"}},
      {{"qntdrv", "dump", "L649._R_", ""}, {}},
      {{"qnthelp", "dump", ""}, {"L", "QNT.HLP", "R", "t"}},
      {{"qntsetup", "--overwrite", ""}, {"L", "R", "t"}},
      {{"qntsetup", "--o"}, {"--overwrite"}},
      {{"qntmenu", ""}, {}},
      {{"qnt05", "--"}, {"--help", "--version"}},
      {{"qntdrv", "--v"}, {"--version"}},
      {{"qntticket", ""}, {"export", "import", "show"}},
      {{"qntticket", "show", ""}, {"WEEK12", "pick7"}},  // the suite's ticket names
      {{"qntticket", "export", "W"}, {"WEEK12"}},
      {{"qntticket", "export", "WEEK12", ""},
       {"L", "L649._R_", "QNT.HLP", "R", "mine.drv", "notes.txt", "old._r_", "ruler.pdf",
        "slip.png", "t"}},
      {{"qntticket", "import", "--force", "notes.txt", ""}, {"WEEK12", "pick7"}},
      {{"qntticket", "import", "--lotto", ""}, {"LOTTO649"}},
      {{"qntticket", "import", "--lotto", "=", ""}, {"LOTTO649"}},  // as bash splits "--lotto="
      {{"qntticket", "import", "--title", "Mine", "--f"}, {"--force"}},
      {{"qntticket", "import", "--title", "=", "Mine", "in.csv", ""}, {"WEEK12", "pick7"}},
      {{"qntticket", "show", "--"}, {"--help", "--version"}},
      {{"qntpreview", ""}, {"L", "L649._R_", "R", "l739", "old._r_", "t"}},  // and R's drivers
      {{"qntpreview", "l"}, {"l739"}},
      {{"qntpreview", "--last", "--job", "=", "2", ""},
       {"L", "L649._R_", "R", "l739", "old._r_", "t"}},
      {{"qntpreview", "L649._R_", "LPT1.PRN", ""}, {"L", "R", "slip.png", "t"}},
      {{"qntpreview", "--r"}, {"--ruler"}},
      {{"qntpreview", "--ruler", ""}, {"L", "R", "ruler.pdf", "t"}},
      {{"qntpreview", "--media", "=", "a4", "--ruler", ""}, {"L", "R", "ruler.pdf", "t"}},
      {{"qntpreview", "--ruler", "ruler.pdf", ""}, {}},
      {{"qntpreview", "--pdf", "=", ""}, {"L", "R", "ruler.pdf", "t"}},
      {{"qntpreview", "--pdf", ""}, {"L", "R", "ruler.pdf", "t"}},
      {{"qntpreview", "--pdf", "=", "out.pdf", "L649._R_", "LPT1.PRN", ""},
       {"L", "R", "slip.png", "t"}},
      {{"qntpreview", "--j"}, {"--job="}},
  };
  // Each case runs a new bash in the same sample directory.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_EQ(Complete(c.words, dir.path()), c.offered);
  }
}

// Completing "--" after each program, and after qntticket import, must offer exactly the options
// its --help lists.
TEST(Completion, OffersEveryOptionOfEveryProgram) {
  // No sample files here; only options are expected.
  TempDir dir;
  // A command's own options after its verb.
  std::vector<std::vector<std::string>> commands;
  for (const std::string& p : InstalledPrograms()) commands.push_back({p});
  // qntticket import has its own options beyond those of qntticket.
  commands.push_back({"qntticket", "import"});
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(::testing::PrintToString(command));
    std::vector<std::string> options = HelpOptions(command);
    // Sorted to match Complete's sorted result; value options keep their trailing "=", as --job=
    // does in the first test.
    std::sort(options.begin(), options.end());
    // Guards against a comparison of two empty lists.
    ASSERT_FALSE(options.empty());
    std::vector<std::string> words = command;
    words.push_back("--");
    EXPECT_EQ(Complete(words, dir.path()), options);
  }
}

}  // namespace
}  // namespace qnt::testing
