// Fuzz target: any bytes as a printer driver file. It is read as the module reads it and
// checked against the driver rules; a driver that keeps them is dumped to its text form,
// which compiles back to the same 340 bytes, and the print engine makes a load and the
// alignment test of it, every graphics line 480 dot columns wide. Loading it as the
// current driver changes the driver in memory only when it keeps the rules.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/printout/printer_stream.h"
#include "slips/driver_file.h"
#include "slips/driver_rules.h"
#include "slips/print_engine.h"

namespace {

void RequireWholeLines(const std::string& bytes) {
  qnt::PrintedPaper paper = qnt::ReadPrinterStream(bytes);
  for (const qnt::PaperGraphicsLine& l : paper.lines)
    qnt::fuzz::Require(l.columns == qnt::kLineColumns, "every graphics line is 480 columns");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  fuzz::FuzzSuite f;
  Suite& s = f.suite;
  f.os.PutFile("R/FUZZ._R_", fuzz::Bytes(data, size));
  SuiteDef def = SuiteDef::StartUp();
  def.DriverName.set("FUZZ");
  f.os.PutFile("QNT.DEF", &def, sizeof def);

  SlipDriver d{};
  if (ReadDriverRecord(f.os, "R\\FUZZ._R_", d) == 0) {
    const bool keeps = BrokenDriverRules(d).empty();
    fuzz::Require(keeps == DriverRefusal("R\\FUZZ._R_", d).empty(), "refused when it breaks");
    const std::string text = DumpDriverText(d);
    if (keeps) {
      DriverCompileResult back = CompileDriverText(text);
      fuzz::Require(back.ok, "the dump of a valid driver compiles");
      fuzz::Require(std::memcmp(&back.driver, &d, sizeof d) == 0, "dump and compile round trip");
      PrintEngine engine(s, d);
      engine.BuildCells();
      engine.FillSlipImage(false);
      engine.MarkTickets(fuzz::SomeTickets(30, d.NumbersPerTicket));
      const std::string load = engine.LoadBytes(d.RowsUsed);
      fuzz::Require(!load.empty(), "a valid driver prints its load");
      RequireWholeLines(load);
      engine.PrintAlignmentTest();
      RequireWholeLines(f.os.GetFile("LPT1.PRN"));
    }
  }

  SlipDriver current = fuzz::SmallDriver();
  const bool loaded = LoadDriverFile(s, current, "FUZZ._R_");
  if (!loaded) {
    fuzz::Require(std::memcmp(&current, &fuzz::SmallDriver(), sizeof current) == 0,
                  "a failed load leaves the driver");
  } else {
    fuzz::Require(BrokenDriverRule(current).empty(), "a loaded driver keeps the rules");
    DriverModified(s, current);
  }
  SlipDriver startup{};
  if (LoadSettings(s, startup))
    fuzz::Require(BrokenDriverRule(startup).empty(), "a start-up driver keeps the rules");
  return 0;
}
