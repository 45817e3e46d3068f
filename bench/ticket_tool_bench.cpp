// Speed and memory of qntticket on a list of 1 000 000 tickets: import (the list read,
// checked and written as a ticket file) and export (the ticket file written as a list), each
// beside a plain copy of the same bytes through the same platform. The 100 000-ticket runs
// show that the memory does not grow with the file.
//
// Counters: MB/s (bytes_per_second) of the list's bytes for import and export, of the copied
// file's bytes for the copies; peak_MB, the peak resident memory of the real qntticket
// program doing the same once (an export to /dev/null, as a list on a pipe), and floor_MB,
// the same figure for a run that does nothing (--version). A child started from the
// benchmark keeps the benchmark's resident pages until it runs the program, and the kernel
// counts them in the child's peak, so only peak_MB above floor_MB is the operation's own;
// what matters is that it does not grow with the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/plain_copy.h"
#include "common/suite_def.h"
#include "platform/fake/fake_platform.h"
#include "tools/ticket_tool.h"

namespace qnt {
namespace {

const std::string kProgram = QNT_BIN_DIR "/tools/qntticket";

struct Fixture {
  FakePlatform os;
  HostPlatform files{os.Root(), HostPlatform::Names::kExact};
  std::istringstream in;
  std::ostringstream out, err;
  TicketToolContext c{os, files, in, out, err};
  int64_t listBytes = 0;
  int64_t ticketBytes = 0;

  explicit Fixture(int tickets) {
    LottoHeader lotto;
    std::memset(&lotto, 0, sizeof lotto);
    lotto.Title.set("Lotto 6/49");
    lotto.TopNumber.set(49);
    lotto.MaxPerTicket.set(6);
    lotto.MinPerTicket = 6;
    lotto.LottoId = 1;
    os.PutFile("L/LOTTO649._L_", &lotto, sizeof lotto);
    SuiteDef def = SuiteDef::StartUp();
    def.LottoFile.set("LOTTO649._L_");
    os.PutFile("QNT.DEF", &def, sizeof def);
    os.MakeDirs("T");
    // Random tickets of six different numbers, written as a list by hand.
    std::string list = "n1,n2,n3,n4,n5,n6\n";
    list.reserve(static_cast<size_t>(tickets) * 18);
    unsigned seed = 2024;
    for (int i = 0; i < tickets; ++i) {
      int t[6];
      for (int n = 0; n < 6;) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 16) % 49 + 1);
        bool seen = false;
        for (int k = 0; k < n; ++k) seen = seen || t[k] == x;
        if (!seen) t[n++] = x;
      }
      for (int n = 0; n < 6; ++n) list += std::to_string(t[n]) + (n < 5 ? "," : "\n");
    }
    os.PutFile("list.csv", list);
    listBytes = static_cast<int64_t>(list.size());
    ImportOptions o;
    o.force = true;
    ImportTicketList(c, Path("list.csv"), "BIG", o);
    ticketBytes = static_cast<int64_t>(120 + 6 * static_cast<int64_t>(tickets));
  }
  std::string Path(const std::string& rel) const { return os.Root() + "/" + rel; }
};

Fixture& TheFixture(int tickets) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[tickets];
  if (!f) f = std::make_unique<Fixture>(tickets);
  return *f;
}

// Peak resident memory, in MB, of the real program run once in the suite folder.
double PeakMegabytesOf(const Fixture& f, std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(f.os.Root().c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    args.insert(args.begin(), "qntticket");
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(kProgram.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_Import(benchmark::State& state) {
  Fixture& f = TheFixture(static_cast<int>(state.range(0)));
  ImportOptions o;
  o.force = true;
  for (auto _ : state) {
    if (ImportTicketList(f.c, f.Path("list.csv"), "BIG", o) != 0) {
      state.SkipWithError(f.err.str().c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * f.listBytes);
  state.counters["peak_MB"] = PeakMegabytesOf(f, {"import", "--force", "list.csv", "BIG"});
  state.counters["floor_MB"] = PeakMegabytesOf(f, {"--version"});
}

void BM_PlainCopyList(benchmark::State& state) {
  Fixture& f = TheFixture(static_cast<int>(state.range(0)));
  for (auto _ : state) PlainCopy(f.files, f.Path("list.csv"), f.Path("copy.csv"));
  state.SetBytesProcessed(state.iterations() * f.listBytes);
}

void BM_Export(benchmark::State& state) {
  Fixture& f = TheFixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (ExportTicketFile(f.c, "BIG", f.Path("out.csv")) != 0) {
      state.SkipWithError(f.err.str().c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * f.listBytes);
  state.counters["peak_MB"] = PeakMegabytesOf(f, {"export", "BIG", "/dev/null"});
  state.counters["floor_MB"] = PeakMegabytesOf(f, {"--version"});
}

void BM_PlainCopyTicketFile(benchmark::State& state) {
  Fixture& f = TheFixture(static_cast<int>(state.range(0)));
  for (auto _ : state) PlainCopy(f.os, "T\\BIG._T_", "T\\COPY._T_");
  state.SetBytesProcessed(state.iterations() * f.ticketBytes);
}

BENCHMARK(BM_Import)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyList)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyTicketFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
