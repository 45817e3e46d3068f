// Fuzz target: any bytes as a printer stream, read as the preview and the page targets read
// it. The first two bytes choose the page length (0: continuous 11-inch forms; else loose
// sheets of at least one graphics line). The loads split from a stream are its bytes in
// order, none empty; every dot and character lies on a page the paper counts.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/printout/printer_stream.h"

namespace {

void ReadWhole(std::string_view bytes, const qnt::PaperOptions& options) {
  using qnt::fuzz::Require;
  qnt::PrintedPaper paper = qnt::ReadPrinterStream(bytes, options);
  Require(paper.pages >= 1, "at least one page");
  for (const qnt::PaperDot& d : paper.dots)
    Require(d.page >= 0 && d.page < paper.pages && d.y >= 0, "a dot on a page");
  for (const qnt::PaperChar& c : paper.text)
    Require(c.page >= 0 && c.page < paper.pages && c.y >= 0, "a character on a page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string front = fuzz::TakeFront(in, 2);
  const int length = static_cast<uint8_t>(front[0]) | static_cast<uint8_t>(front[1]) << 8;
  PaperOptions options;
  if (length != 0) options.pageLength = std::max(length, kPins * kPinPitch);

  ReadWhole(in, options);
  const char* next = in.data();
  for (std::string_view load : SplitLoads(in)) {
    fuzz::Require(!load.empty() && load.data() == next, "loads are the stream in order");
    next = load.data() + load.size();
    ReadWhole(load, options);
  }
  fuzz::Require(in.empty() || next == in.data() + in.size(), "the loads cover the stream");
  return 0;
}
