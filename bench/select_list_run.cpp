// One ticket selection as a whole program, to be timed from outside beside `ls -l` of the
// same folder (bench/compare.sh):
//
//   select_list_run make SUITE   makes SUITE/T with the 5 000 ticket files of the
//                                selection benchmark (files already there are kept)
//   select_list_run SUITE        runs the selection of item 1 of qnt05 in SUITE: reads every
//                                header, builds and sorts the lines, draws the pick list on
//                                a headless terminal and leaves it with Esc
//
// Exit status 0 when the list was shown with the expected number of files.
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/select_list_fixture.h"
#include "kit/terminal.h"
#include "platform/host_platform.h"
#include "tickets/select_list.h"

namespace qnt {
namespace {

// Counts the messages; a run must show none.
struct CountingPrompter : Prompter {
  int shown = 0;
  char Ask(std::string_view) override {
    ++shown;
    return 27;
  }
};

int RunSelection(const std::string& suiteDir) {
  HostPlatform os(suiteDir);
  CountingPrompter prompt;
  Suite suite{os, &prompt};
  HeadlessTerminal term;
  term.Key(kKeyEsc);
  Console con(term);
  std::string name;
  SelectDataFile(suite, con, nullptr, name, kKindTicket, 6, 49);
  const std::string title = std::string(kSelectListTitle) + "(" +
                            std::to_string(kSelectFiles - kSelectHidden) + " files)";
  if (prompt.shown != 0 || term.frames.empty() ||
      term.frames.front().RowText(kSelectListBox.y1 - 1).find(title) == std::string::npos) {
    std::fprintf(stderr, "select_list_run: the list was not shown as expected\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace qnt

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "make")
    return qnt::WriteSelectFolder(std::string(argv[2]) + "/T") ? 0 : 1;
  if (argc == 2) return qnt::RunSelection(argv[1]);
  std::fprintf(stderr, "usage: select_list_run make SUITE | select_list_run SUITE\n");
  return 2;
}
