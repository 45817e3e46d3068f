#pragma once
// SuiteDef, the 240-byte settings record that is the whole content of QNT.DEF, and
// LottoHeader, the 120-byte header of a lotto file (the current lotto). Both are read
// and written whole; every byte, interpreted or not, survives a round trip.
#include <cstddef>
#include <cstdint>

#include "common/fixed_fields.h"

namespace qnt {

struct SuiteDef {
  uint8_t Colors[62];  // 31 attribute pairs (colour screen, monochrome screen)
  PString<12> LottoFile;
  uint8_t Reserved75;
  uint8_t ReportPageLines;
  uint8_t PrinterPort;  // 1..3 = LPT1..LPT3
  uint8_t DateFormat;   // 0..3
  uint8_t Reserved79;
  uint8_t Reserved80;
  uint8_t FormFeed;
  uint8_t Reserved82;
  uint8_t SoundOn;
  uint8_t Reserved84[117];
  PString<8> DriverName;
  uint8_t OneSlipLoaded;
  uint8_t DialogColors[22];  // 11 attribute pairs
  uint8_t Reserved233[7];

  // The start-up values of the common unit.
  static SuiteDef StartUp();
};
static_assert(sizeof(SuiteDef) == 240);
static_assert(offsetof(SuiteDef, LottoFile) == 62);
static_assert(offsetof(SuiteDef, ReportPageLines) == 76);
static_assert(offsetof(SuiteDef, PrinterPort) == 77);
static_assert(offsetof(SuiteDef, DateFormat) == 78);
static_assert(offsetof(SuiteDef, FormFeed) == 81);
static_assert(offsetof(SuiteDef, SoundOn) == 83);
static_assert(offsetof(SuiteDef, DriverName) == 201);
static_assert(offsetof(SuiteDef, OneSlipLoaded) == 210);
static_assert(offsetof(SuiteDef, DialogColors) == 211);

struct LottoHeader {
  PString<35> Title;
  LeWord TopNumber;
  LeWord Unused38;
  LeWord MaxPerTicket;
  uint8_t Unused42;
  uint8_t Unused43[4];
  uint8_t DrawFormat;  // 0 = 10-byte draw records, 1 = 24-byte
  uint8_t Unused48[40];
  uint8_t DrawDays;
  uint8_t Unused89[2];
  uint8_t MinPerTicket;
  uint8_t Unused92;
  uint8_t LottoId;
  uint8_t Unused94[26];

  // The built-in test lotto every program starts with.
  static LottoHeader BuiltIn();
  size_t DrawRecordSize() const { return DrawFormat == 1 ? 24 : 10; }
};
static_assert(sizeof(LottoHeader) == 120);
static_assert(offsetof(LottoHeader, TopNumber) == 36);
static_assert(offsetof(LottoHeader, MaxPerTicket) == 40);
static_assert(offsetof(LottoHeader, DrawFormat) == 47);
static_assert(offsetof(LottoHeader, DrawDays) == 88);
static_assert(offsetof(LottoHeader, MinPerTicket) == 91);
static_assert(offsetof(LottoHeader, LottoId) == 93);

}  // namespace qnt
