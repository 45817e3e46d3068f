// Speed and memory of the ticket text form for a large wheel: a ticket file of 1 000 000
// tickets of 6 numbers turned into text, and the text read back into a checked ticket
// file, each beside a plain copy of the same bytes through the same platform.
//
// Counters: MB/s (bytes_per_second) of the text form's bytes (the ticket file's for the
// ticket file copy); peak_MB, the peak resident memory of a fresh process (this program
// started again) that runs the operation once on the same files, and floor_MB, the peak of
// such a process that does nothing, so peak_MB - floor_MB is the operation's own.
//
// For a side-by-side comparison run the conversions and their copies in turn:
//   ticket_text_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/fresh_process.h"
#include "bench/plain_copy.h"
#include "common/suite.h"
#include "platform/fake/fake_platform.h"
#include "platform/host_platform.h"
#include "tickets/ticket_text.h"

namespace qnt {
namespace {

constexpr int kTickets = 1000000;
const char kTicketFile[] = "T\\WHEEL._T_";
const char kTextFile[] = "T\\WHEEL.TXT";

// Counts the messages; a benchmark run must show none.
struct CountingPrompter : Prompter {
  int shown = 0;
  std::string last;
  char Ask(std::string_view text) override {
    ++shown;
    last = text;
    return 'N';
  }
};

struct Fixture {
  FakePlatform os;
  CountingPrompter prompt;
  Suite suite{os, &prompt};
  TicketHeader header{};
  int64_t ticketBytes = 0;
  int64_t textBytes = 0;

  Fixture() {
    os.free_memory = os.HostPlatform::FreeMemory();
    suite.def.ReportPageLines = 60;
    header.PerTicket = 6;
    header.TopNumber = 49;
    header.Title.set("Big wheel");
    header.TicketCount.set(kTickets);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.reserve(sizeof header + 6u * kTickets);
    unsigned seed = 2024;
    for (int i = 0; i < kTickets; ++i) {
      uint8_t t[6];
      for (int n = 0; n < 6;) {
        seed = seed * 1103515245u + 12345u;
        uint8_t x = static_cast<uint8_t>((seed >> 16) % 49 + 1);
        if (std::memchr(t, x, static_cast<size_t>(n)) == nullptr) t[n++] = x;
      }
      bytes.append(reinterpret_cast<const char*>(t), 6);
    }
    os.PutFile("T/WHEEL._T_", bytes);
    ticketBytes = static_cast<int64_t>(bytes.size());
    TicketList list;
    TicketFileToText(suite, list, header, kTicketFile);
    textBytes = static_cast<int64_t>(os.GetFile("T/WHEEL.txt").size());
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

// Peak resident memory, in MB, of a fresh process that runs `op` once on the fixture's
// files (bench/fresh_process.h).
double PeakMegabytesOf(const Fixture& f, const char* op) {
  return PeakMegabytesOfFreshRun(op, f.os.Root());
}

// The fresh process: runs `op` once in the suite folder `root`; 0 when it went through.
int RunOnce(std::string_view op, const char* root) {
  HostPlatform os(root);
  CountingPrompter prompt;
  Suite suite{os, &prompt};
  suite.def.ReportPageLines = 60;
  TicketHeader header{};
  if (!ASC_FetchID(suite, header, kTicketFile)) return 1;
  bool done = true;
  if (op == "to_text") {
    TicketList list;
    done = TicketFileToText(suite, list, header, kTicketFile);
  } else if (op == "to_ticket_file") {
    done = TextToTicketFile(suite, header, kTicketFile, kTextFile);
  } else if (op != "nothing") {
    return 2;
  }
  if (!done || prompt.shown != 0) return 1;
  return PrintOwnPeak();
}

void BM_TicketFileToText(benchmark::State& state) {
  Fixture& f = TheFixture();
  TicketList list;
  for (auto _ : state) TicketFileToText(f.suite, list, f.header, kTicketFile);
  if (f.prompt.shown != 0) state.SkipWithError(f.prompt.last.c_str());
  state.SetBytesProcessed(state.iterations() * f.textBytes);
  state.counters["peak_MB"] = PeakMegabytesOf(f, "to_text");
  state.counters["floor_MB"] = PeakMegabytesOf(f, "nothing");
}

void BM_TextToTicketFile(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    if (!TextToTicketFile(f.suite, f.header, kTicketFile, kTextFile)) break;
  }
  if (f.prompt.shown != 0) state.SkipWithError(f.prompt.last.c_str());
  state.SetBytesProcessed(state.iterations() * f.textBytes);
  state.counters["peak_MB"] = PeakMegabytesOf(f, "to_ticket_file");
  state.counters["floor_MB"] = PeakMegabytesOf(f, "nothing");
}

void BM_PlainCopyText(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) PlainCopy(f.os, kTextFile, "T\\COPY.TXT");
  state.SetBytesProcessed(state.iterations() * f.textBytes);
}

void BM_PlainCopyTicketFile(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) PlainCopy(f.os, kTicketFile, "T\\COPY._T_");
  state.SetBytesProcessed(state.iterations() * f.ticketBytes);
}

BENCHMARK(BM_TicketFileToText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextToTicketFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyTicketFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qnt

int main(int argc, char** argv) {
  if (auto op = qnt::PeakRunRequested(argc, argv)) return qnt::RunOnce(*op, argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
