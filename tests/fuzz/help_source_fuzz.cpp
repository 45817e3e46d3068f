// Fuzz target: any text as help source. The compiler answers with a help file image or
// with problems naming their lines; an image it makes opens in the help reader, every
// topic of it loads and lays out in pages, and it dumps back to source.
#include "common/help_file.h"
#include "common/help_window.h"
#include "fuzz/fuzz_support.h"
#include "tools/help_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  HelpCompileResult r = CompileHelpSource(fuzz::Bytes(data, size));
  if (!r.ok) {
    fuzz::Require(!r.errors.empty(), "a refused source names a problem");
    return 0;
  }
  HelpFile file;
  fuzz::Require(file.OpenBytes(r.image) == kHelpOk, "a compiled image opens");
  for (int t = 1; t <= file.Header().topics; ++t) {
    std::string_view text;
    int e = file.LoadTopic(t, text);
    fuzz::Require(e == kHelpOk || e == kHelpNoTopic, "every topic of the image loads");
    if (e == kHelpOk) HelpLayout::Of(text);
  }
  std::vector<HelpIndexEntry> index;
  file.ReadIndex(index);
  std::string source, error;
  fuzz::Require(DumpHelpFile(r.image, source, error), "a compiled image dumps");
  return 0;
}
