// The slip preview's speed for one load (the goal is under 100 ms): the alignment test of
// each suite driver read from its printer bytes, drawn, and written as a PNG.
#include <benchmark/benchmark.h>

#include "platform/fake/fake_platform.h"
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

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
