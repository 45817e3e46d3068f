#pragma once
// The set-up's samples for bet-slip printing: the suite's printer drivers (the texts of
// data/drivers, built into the tools) compiled into "R\", and ticket files that suit them,
// so that the module can print at once.
#include <string>
#include <vector>

#include "tools/suite_setup.h"

namespace qnt {

struct DriverSource {
  std::string name;  // the driver file's name without extension ("L649GRID")
  std::string text;  // its text form
};

// The suite's driver texts, in name order.
std::vector<DriverSource> SuiteDriverSources();

// Compiles every suite driver into "R\" + name + "._R_".
bool WriteSampleDrivers(SetupContext& c);

// A sample ticket file: header and tickets of distinct numbers in ascending order.
struct SlipTicketSample {
  const char* file;
  const char* title;
  int per_ticket;
  int top;
  int count;
};
// The ticket files the set-up adds for the drivers: 6- and 7-number files, one of 7 tickets,
// one of 20, one whose TopNumber is 54 and one of the 90-number game.
std::vector<SlipTicketSample> SlipTicketSamples();
std::string SlipTicketFileBytes(const SlipTicketSample& s);
bool WriteSlipTicketFiles(SetupContext& c);

}  // namespace qnt
