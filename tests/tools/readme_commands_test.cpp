// The README's tool commands, run as written in the demo suite that ./run makes: the
// repository's build/ and data/ beside the suite folder demo/, made by the set-up as ./run
// makes it. Every command that works on a suite (../build/tools/...) ends with exit code 0,
// in the order the README gives them; those that need a CUPS queue are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "slips/print_engine.h"
#include "support/run_program.h"
#include "support/suite_drivers.h"
#include "tools/driver_text.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;
using testing::AlignmentBytes;
using testing::ProgramOptions;
using testing::ProgramRun;
using testing::RunProgram;
using testing::SuiteDriver;
using testing::TempDir;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The commands of the README that start with `prefix`: in inline code, and on the lines of
// code blocks (without their comments), in the order written.
std::vector<std::string> ReadmeCommands(const std::string& prefix) {
  const std::string readme = ReadFile(fs::path(QNT_SOURCE_DIR) / "README.md");
  std::vector<std::string> commands;
  std::istringstream lines(readme);
  const std::regex inlineCode("`([^`]+)`");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("    " + prefix, 0) == 0) {
      std::string command = line.substr(4);
      command = command.substr(0, command.find("  #"));
      command.erase(command.find_last_not_of(' ') + 1);
      commands.push_back(command);
      continue;
    }
    for (std::sregex_iterator m(line.begin(), line.end(), inlineCode), end; m != end; ++m) {
      if ((*m)[1].str().rfind(prefix, 0) == 0) commands.push_back((*m)[1].str());
    }
  }
  return commands;
}

TEST(Readme, ToolCommandsWorkAsWrittenInTheDemoSuite) {
  TempDir repo;
  fs::create_directory_symlink(QNT_BIN_DIR, repo.path() + "/build");
  fs::create_directory_symlink(fs::path(QNT_SOURCE_DIR) / "data", repo.path() + "/data");
  ProgramOptions inRepo;
  inRepo.dir = repo.path();
  const ProgramRun setup = RunProgram(repo.path() + "/build/tools/qntsetup", {"demo"}, inRepo);
  ASSERT_EQ(setup.exit_code, 0) << setup.err;
  // Two alignment tests printed to the file port LPT1.PRN, as menu item 4 of qnt05 prints them.
  const std::string load = AlignmentBytes(SuiteDriver("L649GRID"));
  std::ofstream(repo.path() + "/demo/LPT1.PRN", std::ios::binary) << load << load;

  const std::vector<std::string> commands = ReadmeCommands("../build/tools/q");
  ASSERT_FALSE(commands.empty());
  ProgramOptions inDemo;
  inDemo.dir = repo.path() + "/demo";
  inDemo.timeout_ms = 30000;
  bool previewed = false;
  for (const std::string& command : commands) {
    if (command.find("cups:") != std::string::npos) continue;
    SCOPED_TRACE(command);
    const ProgramRun r = RunProgram("/bin/bash", {"-c", command}, inDemo);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    previewed = previewed || command.find("qntpreview --last --boxes") != std::string::npos;
  }
  EXPECT_TRUE(previewed) << "the README shows the preview of an alignment test";
  EXPECT_TRUE(fs::exists(repo.path() + "/demo/slip.png"));
  EXPECT_TRUE(fs::exists(repo.path() + "/demo/T/MINE._T_"));
}

// A tool named from the repository's folder would not be found from a suite's: the only
// such command is the one that makes a suite.
TEST(Readme, NoToolCommandMixesTheRepositoryAndTheSuite) {
  EXPECT_EQ(ReadmeCommands("build/tools/q"), std::vector<std::string>{"build/tools/qntsetup DIR"});
}

}  // namespace
}  // namespace qnt
