/*
 * Both records are zeroed byte by byte, reserved bytes included, before the few fields that differ
 * from zero are set.
 */
#include "common/suite_def.h"

#include <cstring>

namespace qnt {

SuiteDef SuiteDef::StartUp() {
  SuiteDef d;
  std::memset(&d, 0, sizeof d);
  d.PrinterPort = 1;
  d.Reserved79 = 1;
  d.SoundOn = 1;
  return d;
}

LottoHeader LottoHeader::BuiltIn() {
  LottoHeader h;
  std::memset(&h, 0, sizeof h);
  h.Title.set("Testing Lotto");
  h.TopNumber.set(49);
  h.Unused38.set(6);
  h.MaxPerTicket.set(6);
  h.Unused42 = 1;
  h.MinPerTicket = 6;
  return h;
}

}  // namespace qnt
