// The slip preview's speed for one load (the goal is under 100 ms): the alignment test of
// each suite driver read from its printer bytes, drawn, and written as a PNG. Then the
// newest load of a printer file of 100 saved-up loads (as a file port appends them), and
// loads with much paper fed before their marks, with the size of the picture drawn: it
// stays that of the load's own marks however much paper went before; and lines printed over
// one another.
#include <benchmark/benchmark.h>

#include "platform/fake/fake_platform.h"
#include "platform/printout/printer_stream.h"
#include "slips/print_engine.h"
#include "tools/driver_text.h"
#include "tools/slip_preview.h"
#include "tools/slip_samples.h"

namespace qnt {
namespace {

void BM_PreviewOneLoad(benchmark::State& state) {
  FakePlatform os;
  Suite suite(os);
  suite.def.PrinterPort = 1;
  SlipDriver d =
      CompileDriverText(SuiteDriverSources().at(static_cast<size_t>(state.range(0))).text).driver;
  state.SetLabel(d.Description.str());
  PrintEngine engine(suite, d);
  engine.PrintAlignmentTest();
  const std::string bytes = os.GetFile("LPT1.PRN");
  const std::string png = os.Root() + "/preview.png";
  for (auto _ : state) {
    SlipPreview p = ReadPrinterBytes(d, bytes);
    Raster r = RenderPreview(p, true);
    std::string error;
    if (!WritePng(r, png, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_PreviewOneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

std::string AlignmentBytes(const SlipDriver& d) {
  FakePlatform os;
  Suite suite(os);
  suite.def.PrinterPort = 1;
  PrintEngine engine(suite, d);
  engine.PrintAlignmentTest();
  return os.GetFile("LPT1.PRN");
}

// Reads, draws and writes `bytes`; the picture's pixels and RGB bytes as counters.
void DrawAndWrite(benchmark::State& state, const SlipDriver& d, std::string_view bytes) {
  FakePlatform os;
  const std::string png = os.Root() + "/preview.png";
  size_t pixels = 0, rgb = 0;
  for (auto _ : state) {
    SlipPreview p = ReadPrinterBytes(d, bytes);
    Raster r = RenderPreview(p, true);
    pixels = static_cast<size_t>(r.width) * r.height;
    rgb = r.rgb.size();
    std::string error;
    if (!WritePng(r, png, error)) state.SkipWithError(error.c_str());
  }
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["picture_bytes"] = static_cast<double>(rgb);
  state.counters["input_bytes"] = static_cast<double>(bytes.size());
}

// The last of 100 loads of L649GRID, as qntpreview --last draws it.
void BM_PreviewLastOf100Loads(benchmark::State& state) {
  const SlipDriver d = CompileDriverText(SuiteDriverSources().at(0).text).driver;
  std::string file;
  const std::string load = AlignmentBytes(d);
  for (int i = 0; i < 100; ++i) file += load;
  FakePlatform os;
  const std::string png = os.Root() + "/preview.png";
  for (auto _ : state) {
    const std::string_view last = SplitLoads(file).back();
    Raster r = RenderPreview(ReadPrinterBytes(d, last), true);
    std::string error;
    if (!WritePng(r, png, error)) state.SkipWithError(error.c_str());
  }
  state.counters["input_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PreviewLastOf100Loads)->Unit(benchmark::kMillisecond);

// One load of L649GRID after `range(0)` form feeds, or after as many line feeds of 255/216
// inch with `range(1)`.
void BM_PreviewAfterFedPaper(benchmark::State& state) {
  const SlipDriver d = CompileDriverText(SuiteDriverSources().at(0).text).driver;
  const size_t feeds = static_cast<size_t>(state.range(0));
  const std::string fed = state.range(1) ? "\x1b"
                                           "3\xff" +
                                               std::string(feeds, '\n') + "\x1b@"
                                         : std::string(feeds, '\f');
  DrawAndWrite(state, d, fed + AlignmentBytes(d));
}
BENCHMARK(BM_PreviewAfterFedPaper)
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

// `range(0)` graphics lines of one column each, printed over one another (no line feed):
// their boxes and the check of their dots against them stay those of one ticket's lines.
void BM_PreviewLinesOverOneAnother(benchmark::State& state) {
  const SlipDriver d = CompileDriverText(SuiteDriverSources().at(0).text).driver;
  std::string bytes;
  for (int64_t i = 0; i < state.range(0); ++i) bytes += std::string("\x1bK\x01\x00\xff", 5);
  DrawAndWrite(state, d, bytes);
}
BENCHMARK(BM_PreviewLinesOverOneAnother)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
