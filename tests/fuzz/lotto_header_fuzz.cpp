// Fuzz target: any bytes as the current lotto's file (its 120-byte header is what the
// suite reads). The start-up takes it as the current lotto; then everything that reads its
// fields: the status line, the selection list's lines and its filter, the ticket form's
// lines and buffer size, and the ticket text form headed by its title.
#include "common/screen_frame.h"
#include "fuzz/fuzz_support.h"
#include "tickets/select_list.h"
#include "tickets/ticket_editor.h"
#include "tickets/ticket_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qnt;
  fuzz::FuzzSuite f;
  Suite& s = f.suite;
  SuiteDef def = SuiteDef::StartUp();
  def.LottoFile.set("FUZZ._L_");
  f.os.PutFile("QNT.DEF", &def, sizeof def);
  f.os.PutFile("L/FUZZ._L_", fuzz::Bytes(data, size));
  LoadSuiteDef(s);

  Screen scr;
  DrawStatusLine(s, scr);
  NumbersPlayedLine(s.lotto);
  MaximumNumberLine(s.lotto);
  TicketTextBufferSize(s.lotto, 0);
  TicketTextBufferSize(s.lotto, 1000000);
  s.lotto.DrawRecordSize();

  TicketHeader h{};
  h.PerTicket = 6;
  h.TopNumber = 49;
  h.AutoCheck = 1;
  h.LottoId = s.lotto.LottoId;
  h.Title.set("Fuzz");
  h.TicketCount.set(4);
  FileListLine(h, "FUZZ._T_", s.lotto);
  FileListHides(h, s.lotto, 6, 49);
  FormFromHeader("FUZZ._T_", h);
  WriteTicketText(s, fuzz::SomeTickets(4, 6), h, "T/FUZZ._T_");
  return 0;
}
