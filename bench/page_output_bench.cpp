// The page targets' speed: the true-size PDF page of one load (the alignment test of each
// suite driver, every position marked), and adding one load to a "pdf:" document that holds
// N loads already, which makes the whole document afresh (N + 1 pages).
#include <benchmark/benchmark.h>

#include "platform/fake/fake_platform.h"
#include "platform/printout/page_render.h"
#include "platform/printout/pdf_document.h"
#include "slips/print_engine.h"
#include "tools/driver_text.h"
#include "tools/slip_samples.h"

namespace qnt {
namespace {

std::string AlignmentLoad(size_t driver) {
  FakePlatform os;
  Suite suite(os);
  suite.def.PrinterPort = 1;
  const SlipDriver d = CompileDriverText(SuiteDriverSources().at(driver).text).driver;
  PrintEngine engine(suite, d);
  engine.PrintAlignmentTest();
  return os.GetFile("LPT1.PRN");
}

void BM_PdfPageOfOneLoad(benchmark::State& state) {
  const std::string load = AlignmentLoad(static_cast<size_t>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<PdfPage> pages;
    AddLoadPages(load, PageGeometry{}, pages);
    std::string pdf, error;
    if (!MakePdf(pages, pdf, error)) state.SkipWithError(error.c_str());
    bytes = pdf.size();
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfPageOfOneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_AddALoadToADocument(benchmark::State& state) {
  const std::string load = AlignmentLoad(0);
  FakePlatform os;
  const std::string path = os.Root() + "/slips.pdf";
  std::string error;
  const std::vector<std::string_view> many(static_cast<size_t>(state.range(0)), load);
  if (!AppendToPdfDocument(os, path, many, PageOptions{}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string document = os.GetFile("slips.pdf");
  const std::string loads = os.GetFile("slips.pdf.loads");
  for (auto _ : state) {
    if (!AppendToPdfDocument(os, path, {load}, PageOptions{}, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    os.PutFile("slips.pdf", document);
    os.PutFile("slips.pdf.loads", loads);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddALoadToADocument)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qnt

BENCHMARK_MAIN();
