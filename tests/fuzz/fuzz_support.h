#pragma once
// What the fuzz targets share: a suite in a fresh temporary folder for one input (the
// readers take their bytes from files, as they do in use), a message window that answers
// every question with "N" so no input can hang a target, and a check that stops the
// target with a message when a property of a reader does not hold. The same targets run
// under libFuzzer (clang, sanitizers) and, over their regression corpora, in the normal
// build (fuzz_replay.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/suite.h"
#include "platform/fake/fake_platform.h"
#include "slips/slip_driver.h"
#include "tickets/ticket_file.h"
#include "tools/driver_text.h"

namespace qnt::fuzz {

class DeclinePrompter : public Prompter {
 public:
  char Ask(std::string_view) override { return 'N'; }
};

// A suite of its own for one input; its folder is removed with it.
struct FuzzSuite {
  FakePlatform os;
  DeclinePrompter prompter;
  Suite suite{os, &prompter};
};

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Takes the first `n` bytes of `in` as parameters of a target (zeros when `in` is shorter)
// and leaves the rest as the reader's bytes.
inline std::string TakeFront(std::string_view& in, size_t n) {
  std::string front(in.substr(0, n));
  front.resize(n, '\0');
  in.remove_prefix(in.size() < n ? in.size() : n);
  return front;
}

// A property that every input must keep; a breach ends the target as a finding.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz target: property broken: %s\n", what);
  std::abort();
}

// A small driver that keeps every rule, for targets whose suite needs one (R/SMALL._R_).
inline const SlipDriver& SmallDriver() {
  static const SlipDriver d = CompileDriverText(R"(Description "Small"
NumbersPerTicket 6
HighestNumber 49
TicketRows 10
TicketsAcross 1
LinesPerTicket 10
PositionsPerLine 5
CellWidth 3
MarkLead 1
MarkDots 1
MarkTrail 1
MarkPattern 0x18
PrinterGroup 1
Margin 10
LineSpacing 20
TicketSpacing 40
Layout
  1  2  3  4  5
  6  7  8  9 10
 11 12 13 14 15
 16 17 18 19 20
 21 22 23 24 25
 26 27 28 29 30
 31 32 33 34 35
 36 37 38 39 40
 41 42 43 44 45
 46 47 48 49
)")
                                  .driver;
  return d;
}

inline std::string DriverBytes(const SlipDriver& d) {
  return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

// `n` tickets of `perTicket` numbers (1..49, each ticket its own), for the writers.
inline std::vector<TicketRecord> SomeTickets(int n, int perTicket) {
  std::vector<TicketRecord> list(static_cast<size_t>(n));
  for (int t = 0; t < n; ++t)
    for (int i = 0; i < perTicket && i < 12; ++i)
      list[static_cast<size_t>(t)][static_cast<size_t>(i)] =
          static_cast<uint8_t>(1 + (t + i * 4) % 49);
  return list;
}

}  // namespace qnt::fuzz
