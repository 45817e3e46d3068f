/*
 * Helpers for suite tests: they run the set-up program on the suite directory, write help and
 * module files, and search recorded screens for message text.
 */
#include "support/suite_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace qnt {

bool SuiteFixture::MakeSuiteWith(const std::string& setupTool) {
  // Each path goes in single quotes for the shell, and all output is discarded.
  const std::string cmd = "'" + setupTool + "' '" + Dir() + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

void SuiteFixture::PutHelpFile() {
  PutTestHelpFile(os);
}

void SuiteFixture::PutModule(const std::string& file, const std::string& body) {
  os.PutFile(file, "#!/bin/sh\n" + body + "\n");
  // Replaces the file's permissions so the owner can run the script.
  std::filesystem::permissions(Dir() + "/" + file, std::filesystem::perms::owner_all);
}

// The leading space in the search stops a match in the middle of a longer word.
bool SuiteFixture::MessageShown(const HeadlessTerminal& t, const std::string& text) {
  for (const Screen& s : t.frames)
    if (s.RowText(12).find(" " + text) != std::string::npos) return true;
  return false;
}

}  // namespace qnt
