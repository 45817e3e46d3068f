// Speed of the ticket file selection over a large ticket directory: 5 000 ticket files in
// T\ (one in ten hidden by its top number), listed the way item 1 of qnt05 lists them.
//
//   BM_SelectDataFile  the whole selection: count, read every header, build and sort the
//                      lines, draw the pick list and leave it with Esc (goal: under 200 ms)
//   BM_BuildFileList   the header reading and sorting alone
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/terminal.h"
#include "platform/fake/fake_platform.h"
#include "tickets/select_list.h"

namespace qnt {
namespace {

constexpr int kFiles = 5000;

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

  Fixture() {
    for (int i = 0; i < kFiles; ++i) {
      TicketHeader h{};
      h.PerTicket = 6;
      h.TopNumber = i % 10 == 0 ? 54 : 49;
      h.AutoCheck = i % 3 == 0;
      h.Title.set((i % 2 ? "week " : "Draw ") + std::to_string((i * 7919) % kFiles));
      h.TicketCount.set(i * 13 % 5000);
      std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
      bytes.append(static_cast<size_t>(6 * (i % 20)), '\x07');
      char name[16];
      std::snprintf(name, sizeof name, "TK%05d._T_", i);
      os.PutFile(std::string("T/") + name, bytes);
    }
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SelectDataFile(benchmark::State& state) {
  Fixture& f = Shared();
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
  if (kept != kFiles - kFiles / 10) state.SkipWithError("unexpected number of lines kept");
  state.counters["kept"] = kept;
}
BENCHMARK(BM_BuildFileList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
