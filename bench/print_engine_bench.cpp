// The print engine's speed: the printer bytes of 10 000 loads for each suite driver (full
// loads of two bet slips, every ticket with its numbers), and the same loads sent through
// the printer port to a file; each reported as loads a second (loads/s) and printer bytes
// a second (bytes_per_second).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/fake/fake_platform.h"
#include "slips/print_engine.h"
#include "tools/driver_text.h"
#include "tools/slip_samples.h"

namespace qnt {
namespace {

constexpr int kLoads = 10000;

SlipDriver DriverNumber(int i) {
  return CompileDriverText(SuiteDriverSources().at(static_cast<size_t>(i)).text).driver;
}

// The tickets of a full load of two bet slips.
std::vector<TicketRecord> LoadTickets(const SlipDriver& d) {
  int rows = d.RowsUsed ? d.RowsUsed : d.TicketRows;
  std::vector<TicketRecord> t(static_cast<size_t>(2 * d.TicketsAcross * rows));
  for (size_t i = 0; i < t.size(); ++i)
    for (int n = 0; n < d.NumbersPerTicket; ++n)
      t[i][n] = static_cast<uint8_t>((i * 7 + n * 5) % d.HighestNumber + 1);
  return t;
}

void BM_LoadBytes(benchmark::State& state) {
  FakePlatform os;
  Suite suite(os);
  SlipDriver d = DriverNumber(static_cast<int>(state.range(0)));
  state.SetLabel(d.Description.str());
  PrintEngine engine(suite, d);
  std::vector<TicketRecord> tickets = LoadTickets(d);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (int load = 0; load < kLoads; ++load) {
      engine.BuildCells();
      engine.FillSlipImage(false);
      engine.MarkTickets(tickets);
      std::string out = engine.LoadBytes(d.RowsUsed);
      bytes += static_cast<int64_t>(out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["loads/s"] = benchmark::Counter(static_cast<double>(kLoads) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadBytes)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// PrintLoad to LPT1.PRN in a temporary directory (the file is emptied between runs).
void BM_PrintLoadToFile(benchmark::State& state) {
  FakePlatform os;
  Suite suite(os);
  suite.def.PrinterPort = 1;
  SlipDriver d = DriverNumber(0);
  PrintEngine engine(suite, d);
  std::vector<TicketRecord> tickets = LoadTickets(d);
  engine.FillSlipImage(false);
  engine.MarkTickets(tickets);
  const int64_t perLoad = static_cast<int64_t>(engine.LoadBytes(d.RowsUsed).size());
  int64_t bytes = 0, loads = 0;
  for (auto _ : state) {
    for (int load = 0; load < kLoads / 10; ++load, ++loads) {
      engine.FillSlipImage(false);
      engine.MarkTickets(tickets);
      engine.PrintLoad(d.RowsUsed);
      bytes += perLoad;
    }
    state.PauseTiming();
    os.PutFile("LPT1.PRN", "");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(bytes);
  state.counters["loads/s"] =
      benchmark::Counter(static_cast<double>(loads), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintLoadToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
