// Speed of the ticket file selection over a large ticket directory: 5 000 ticket files in
// T\ (one in ten hidden by its top number), listed the way item 1 of qnt05 lists them.
//
//   BM_SelectDataFile  the whole selection: list the folder, read every header, build and
//                      sort the lines, draw the pick list and leave it with Esc
//
// The goal (at most 1.2 times `ls -l` of the same folder) is measured on whole processes
// by bench/compare.sh with select_list_run.
//   BM_BuildFileList   the header reading and sorting alone
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/select_list_fixture.h"
#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"
#include "tickets/select_list.h"

namespace qnt {
namespace {

constexpr int kFiles = kSelectFiles;

struct CountingPrompter : Prompter {
  int shown = 0;
  char Ask(std::string_view) override {
    ++shown;
    return 27;
  }
};

struct Fixture {
  FakePlatform os;
  CountingPrompter prompt;
  Suite suite{os, &prompt};
  bool made = WriteSelectFolder(os.Root() + "/T");
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SelectDataFile(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.made) state.SkipWithError("the ticket folder could not be made");
  for (auto _ : state) {
    HeadlessTerminal term;
    term.Key(kKeyEsc);
    Console con(term);
    std::string name;
    bool chosen = SelectDataFile(f.suite, con, nullptr, name, kKindTicket, 6, 49);
    benchmark::DoNotOptimize(chosen);
  }
  if (f.prompt.shown != 0) state.SkipWithError("a message was shown");
  state.counters["files"] = kFiles;
}
BENCHMARK(BM_SelectDataFile)->Unit(benchmark::kMillisecond);

void BM_BuildFileList(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<FileListEntry> table;
  int kept = 0;
  for (auto _ : state) {
    kept = BuildFileList(f.suite, "T\\", "_T_", 6, 49, table);
    benchmark::DoNotOptimize(table.data());
  }
  if (kept != kFiles - kSelectHidden) state.SkipWithError("unexpected number of lines kept");
  state.counters["kept"] = kept;
}
BENCHMARK(BM_BuildFileList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
