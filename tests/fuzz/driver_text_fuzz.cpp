// Fuzz target: any text as a printer driver's text form. The compiler answers with a
// driver or with problems naming their lines; a driver it makes keeps every rule, and its
// dump compiles back to the same 340 bytes.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "slips/driver_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  const std::string text = fuzz::Bytes(data, size);
  DriverCompileResult r = CompileDriverText(text);
  DumpDriverText(r.driver);
  if (!r.ok) {
    fuzz::Require(!r.errors.empty(), "a refused text names a problem");
    return 0;
  }
  fuzz::Require(r.errors.empty(), "a compiled text has no errors");
  fuzz::Require(BrokenDriverRule(r.driver).empty(), "a compiled driver keeps the rules");
  DriverCompileResult back = CompileDriverText(DumpDriverText(r.driver));
  fuzz::Require(back.ok, "the dump compiles");
  fuzz::Require(std::memcmp(&back.driver, &r.driver, sizeof r.driver) == 0,
                "dump and compile round trip");
  return 0;
}
