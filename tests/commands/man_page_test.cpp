// The manual pages: one for every installed program and one for the suite directory,
// each clean under groff with every warning on, and each naming every option its program
// shows in --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/commands.h"
#include "support/run_program.h"

namespace qnt::testing {
namespace {

namespace fs = std::filesystem;

std::string PagePath(const std::string& page) {
  return std::string(QNT_MAN_DIR) + "/" + page;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page as a reader sees it: plain text, no bold or underline.
ProgramRun Render(const std::string& page) {
  return RunProgram("/usr/bin/groff", {"-ww", "-man", "-Tutf8", "-P-cbou", PagePath(page)});
}

TEST(ManPages, EveryPageFormatsWithoutAWarning) {
  std::vector<std::string> pages;
  for (const fs::directory_entry& e : fs::directory_iterator(QNT_MAN_DIR))
    pages.push_back(e.path().filename().string());
  ASSERT_FALSE(pages.empty());
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const std::string name = page.substr(0, page.rfind('.'));
    const std::string section = page.substr(page.rfind('.') + 1);
    // "-ww": every warning of troff; "-z": the check only, no output.
    ProgramRun check = RunProgram("/usr/bin/groff", {"-ww", "-z", "-man", PagePath(page)});
    EXPECT_EQ(check.exit_code, 0);
    EXPECT_EQ(check.err, "");
    const std::string roff = ReadFile(PagePath(page));
    EXPECT_NE(roff.find(".TH \"" + name + "\" \"" + section + "\""), std::string::npos);
    ProgramRun text = Render(page);
    EXPECT_NE(text.out.find("NAME\n       " + name + " - "), std::string::npos) << text.out;
  }
}

TEST(ManPages, EveryProgramHasAPageNamingItsOptions) {
  EXPECT_TRUE(fs::exists(PagePath("quintra.5")));
  for (const std::string& p : InstalledPrograms()) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(fs::exists(PagePath(p + ".1")));
    const std::string text = Render(p + ".1").out;
    std::vector<std::string> options = HelpOptions({p});
    if (p == "qntticket") {
      std::vector<std::string> import = HelpOptions({p, "import"});
      options.insert(options.end(), import.begin(), import.end());
    }
    for (const std::string& option : options)
      EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_NE(text.find("EXIT STATUS"), std::string::npos);
  }
}

}  // namespace
}  // namespace qnt::testing
