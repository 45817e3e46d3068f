// Fuzz target: any bytes as QNT.DEF. The shell's and the module's start-up read it, and
// everything that takes its fields as they are read: the logo and status lines, dates in
// its date format, the module's driver and setup lines, the alignment caption, a load's
// bytes on its printer settings and a ticket text form paged by its ReportPageLines.
#include "common/date_text.h"
#include "common/screen_frame.h"
#include "fuzz/fuzz_support.h"
#include "slips/driver_file.h"
#include "slips/driver_rules.h"
#include "slips/module_lines.h"
#include "slips/print_engine.h"
#include "tickets/ticket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  fuzz::FuzzSuite f;
  Suite& s = f.suite;
  f.os.PutFile("QNT.DEF", fuzz::Bytes(data, size));
  f.os.PutFile("R/SMALL._R_", fuzz::DriverBytes(fuzz::SmallDriver()));
  LottoHeader lotto = LottoHeader::BuiltIn();
  f.os.PutFile("L/LOTTO._L_", &lotto, sizeof lotto);

  LoadSuiteDef(s);
  SuiteDefModified(s);
  Screen scr;
  DrawLogo(s, scr);
  DrawStatusLine(s, scr);
  TodayText(s);
  DateText(s, 0);
  DateText(s, 0xFFFF);

  SlipDriver d{};
  if (LoadSettings(s, d)) {
    fuzz::Require(BrokenDriverRule(d).empty(), "a loaded driver keeps the rules");
    ShowDriverLine(scr, d, 123456);
    ShowSetupLine(scr, s.def, d);
    AlignmentCaption(s.def, d);
    PrintEngine engine(s, d);
    engine.BuildCells();
    engine.FillSlipImage(false);
    engine.MarkTickets(fuzz::SomeTickets(3, d.NumbersPerTicket));
    engine.LoadBytes(d.RowsUsed);
  }

  TicketHeader h{};
  h.PerTicket = 6;
  h.TopNumber = 49;
  h.AutoCheck = 1;
  h.Title.set("Fuzz");
  h.TicketCount.set(70);
  WriteTicketText(s, fuzz::SomeTickets(70, 6), h, "T/FUZZ._T_");
  return 0;
}
