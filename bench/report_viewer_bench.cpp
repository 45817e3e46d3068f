// Speed and memory of the report viewer on a report of about 216 MB (2.6 million lines of
// 83 bytes): the first screen after opening, End (the last screenful, with the line number
// of its top line counted), and a search for a text on the last line. The viewer runs on a
// headless terminal, so these are the viewer's own costs; report_viewer_vs_less.py measures
// the whole program in a pseudo-terminal beside less.
//
// Counters: peak_MB, the peak resident memory of a fresh process that opens the report
// and goes to its end; file_MB, the report's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "kit/file_browser.h"
#include "platform/host_platform.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kLines = 2600000;

// One line of the report: its number at both ends (so that no two lines look alike on the
// screen) around text that changes from line to line; 81 characters and CR LF.
std::string ReportLine(int64_t i) {
  static const char* const kWords[] = {"hot", "cold", "skip", "wait", "drawn", "pair", "lotto"};
  char head[16];
  std::snprintf(head, sizeof head, "%07lld ", static_cast<long long>(i));
  std::string line = head;
  for (int w = 0; line.size() < 72; ++w) line += std::string(kWords[(i + w) % 7]) + " ";
  line.resize(73, ' ');
  line += head;
  line.back() = '|';
  return line + "\r\n";
}

// The report, made once in the temporary directory and kept for later runs.
const std::string& ReportDir() {
  static const std::string dir = [] {
    fs::path d = fs::temp_directory_path() / "qnt-bench-report";
    fs::create_directories(d);
    fs::path f = d / "QUINTRA.REP";
    const auto want = static_cast<uintmax_t>(kLines) * 83;
    std::error_code ec;
    if (fs::file_size(f, ec) != want) {
      std::ofstream out(f, std::ios::binary | std::ios::trunc);
      std::string chunk;
      for (int64_t i = 1; i <= kLines; ++i) {
        chunk += ReportLine(i);
        if (chunk.size() > (1 << 20)) {
          out << chunk;
          chunk.clear();
        }
      }
      out << chunk;
    }
    return d.string();
  }();
  return dir;
}

struct Viewer {
  explicit Viewer(const std::string& dir = ReportDir()) : os(dir) {
    browser.SetFrameRect(Rect{1, 1, 80, 25});
  }
  HostPlatform os;
  HeadlessTerminal term;
  Console con{term};
  FileBrowser browser{con, os, Rect{1, 2, 79, 25}, ColorSet::Default()};
};

void BM_FirstScreen(benchmark::State& state) {
  ReportDir();
  for (auto _ : state) {
    Viewer v;
    if (v.browser.OpenFile("QUINTRA.REP") != 0) state.SkipWithError("cannot open the report");
    v.browser.Draw();
    benchmark::DoNotOptimize(v.con.screen.At(25, 1));
  }
}

void BM_End(benchmark::State& state) {
  ReportDir();
  for (auto _ : state) {
    state.PauseTiming();
    Viewer v;
    v.browser.OpenFile("QUINTRA.REP");
    v.browser.Draw();
    state.ResumeTiming();
    v.browser.GoToLine(INT64_MAX / 2);
    v.browser.Draw();
    if (v.browser.TopLine() != kLines - 23) state.SkipWithError("not at the end");
  }
}

void BM_SearchLastLine(benchmark::State& state) {
  ReportDir();
  for (auto _ : state) {
    state.PauseTiming();
    Viewer v;
    v.browser.OpenFile("QUINTRA.REP");
    state.ResumeTiming();
    if (!v.browser.Search("2600000|")) state.SkipWithError("not found");
  }
}

// The floor for End: the report read in 64 KB blocks and its line feeds counted, nothing else.
void BM_PlainCountLines(benchmark::State& state) {
  ReportDir();
  for (auto _ : state) {
    HostPlatform os(ReportDir());
    int h = -1;
    os.Open("QUINTRA.REP", OpenMode::kRead, h);
    std::vector<char> buf(64 * 1024);
    int64_t lines = 0;
    size_t got = 0;
    while (os.Read(h, buf.data(), buf.size(), got) == 0 && got > 0) {
      const char* p = buf.data();
      const char* end = p + got;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
        ++lines;
        ++p;
      }
    }
    os.Close(h);
    if (lines != kLines) state.SkipWithError("miscounted");
  }
}

// Peak resident memory of a fresh process (bench/fresh_process.h) that opens the report
// and goes to its end.
int PeakRunAtEnd(const char* dir) {
  Viewer v(dir);
  v.browser.OpenFile("QUINTRA.REP");
  v.browser.GoToLine(INT64_MAX / 2);
  v.browser.Draw();
  if (v.browser.TopLine() != kLines - 23) return 1;
  return PrintOwnPeak();
}

void BM_PeakMemoryAtEnd(benchmark::State& state) {
  for (auto _ : state) {
    const double mb = PeakMegabytesOfFreshRun("end", ReportDir());
    if (mb < 0) state.SkipWithError("the fresh process failed");
    state.counters["peak_MB"] = mb;
  }
  state.counters["file_MB"] =
      static_cast<double>(fs::file_size(fs::path(ReportDir()) / "QUINTRA.REP")) / 1e6;
}

BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_End)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCountLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchLastLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryAtEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace qnt

int main(int argc, char** argv) {
  if (auto op = qnt::PeakRunRequested(argc, argv))
    return *op == "end" ? qnt::PeakRunAtEnd(argv[2]) : 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
