// Speed of the memo editor over the text form of a ticket file of 100 000 tickets of 6
// numbers (about 2.6 MB, 33 000 lines), as "Modify Ticket File" opens it: opening (load and
// first drawing of the window), and one key anywhere in the text with the window drawn
// again (a character typed, a character deleted, a line split and joined, a page down).
// Goals: opening under 200 ms, a key under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/suite.h"
#include "kit/memo_editor.h"
#include "platform/fake/fake_platform.h"
#include "tickets/ticket_editor.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

constexpr int kTickets = 100000;
const char kTextFile[] = "T\\WEEK12.TXT";

struct Fixture {
  FakePlatform os;
  Suite suite{os};
  HeadlessTerminal term;
  Console con{term};
  int64_t textBytes = 0;
  int64_t buffer = 0;

  Fixture() {
    os.free_memory = os.HostPlatform::FreeMemory();
    suite.def.ReportPageLines = 60;
    os.MakeDirs("T");
    TicketHeader header{};
    header.PerTicket = 6;
    header.TopNumber = 49;
    header.Title.set("Big file");
    header.TicketCount.set(kTickets);
    TicketList list;
    unsigned seed = 2024;
    for (int i = 0; i < kTickets; ++i) {
      TicketRecord t{};
      for (int n = 0; n < 6;) {
        seed = seed * 1103515245u + 12345u;
        uint8_t x = static_cast<uint8_t>((seed >> 16) % 49 + 1);
        bool seen = false;
        for (int k = 0; k < n; ++k) seen = seen || t[static_cast<size_t>(k)] == x;
        if (!seen) t[static_cast<size_t>(n++)] = x;
      }
      list.push_back(t);
    }
    WriteTicketText(suite, list, header, "T\\WEEK12._T_");
    textBytes = static_cast<int64_t>(os.GetFile("T/WEEK12.txt").size());
    buffer = TicketTextBufferSize(suite.lotto, kTickets);
  }

  std::unique_ptr<MemoEditor> Open() {
    auto m = std::make_unique<MemoEditor>(con, kTicketTextBox, ColorSet::Default(), buffer, os,
                                          kWinFrame | kWinVScroll);
    m->SetPositionProc([this](int64_t line, int col) {
      con.screen.Write(24, 3, std::to_string(line) + " " + std::to_string(col), 0x7E);
    });
    m->Load(kTextFile);
    m->Draw();
    return m;
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_OpenTextForm(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    auto m = f.Open();
    benchmark::DoNotOptimize(m->LineCount());
    m->Erase();
  }
  state.counters["lines"] = static_cast<double>(f.Open()->LineCount());
  state.counters["text_MB"] = static_cast<double>(f.textBytes) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.textBytes);
}
BENCHMARK(BM_OpenTextForm)->Unit(benchmark::kMillisecond);

// One key (or a key and the one that undoes it, so the text stays the same size) in the
// middle of the text, the window drawn again each time.
void KeyBench(benchmark::State& state, std::vector<uint16_t> keys) {
  Fixture& f = TheFixture();
  auto m = f.Open();
  m->SetCursor(m->LineCount() / 2, 30);
  for (auto _ : state) {
    for (uint16_t k : keys) {
      m->Dispatch(Event::Key(k));
      m->Refresh();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
  m->Erase();
}

void BM_TypeAndBackspace(benchmark::State& state) {
  KeyBench(state, {KeyOfChar('7'), kKeyBackspace});
}
void BM_DeleteAndType(benchmark::State& state) {
  KeyBench(state, {kKeyDel, KeyOfChar('1'), kKeyLeft});
}
void BM_SplitAndJoinLine(benchmark::State& state) {
  KeyBench(state, {kKeyEnter, kKeyBackspace});
}
void BM_PageDownAndUp(benchmark::State& state) {
  KeyBench(state, {kKeyPgDn, kKeyPgUp});
}
BENCHMARK(BM_TypeAndBackspace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteAndType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitAndJoinLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownAndUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
