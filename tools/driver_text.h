#pragma once
// The readable text form of a printer driver, for people who write drivers for their own
// lottery's bet slips: one field a line ("Margin 10"), the Layout grid as rows of numbers,
// the corrections as lists of signed numbers, '#' comments. Compiling a text checks every
// driver rule and names the line of each problem; dumping turns any 340-byte driver back
// into text. Every byte of the record has a place in the text (the bytes behind the
// description's length and the reserved bytes too, when they are not 0), so a driver that
// keeps the rules goes dump -> compile byte for byte.
#include <string>
#include <string_view>
#include <vector>

#include "slips/slip_driver.h"
#include "tools/source_problem.h"

namespace qnt {

// A problem found in a driver text: its line and what is wrong, naming the field and the
// rule.
using DriverTextProblem = SourceProblem;

struct DriverCompileResult {
  bool ok = false;                          // no errors: `driver` keeps every rule
  SlipDriver driver{};                      // the record as compiled
  std::vector<DriverTextProblem> errors;    // the text cannot become a driver
  std::vector<DriverTextProblem> warnings;  // a driver, but probably not the one meant
};

// Compiles a driver text into the 340-byte record.
DriverCompileResult CompileDriverText(std::string_view text);

// The text form of any driver record (one that breaks a rule gets a comment naming it).
std::string DumpDriverText(const SlipDriver& d);

// Host files: compiles the text file `src` into the driver file `out` (written only when
// the text compiles). `report` receives the errors and warnings, one a line.
bool CompileDriverFile(const std::string& src, const std::string& out, std::string& report);
// Host files: the text of the driver file `path`; false when it cannot be read or is not
// 340 bytes long (`text` then holds the reason).
bool DumpDriverFile(const std::string& path, std::string& text);

}  // namespace qnt
