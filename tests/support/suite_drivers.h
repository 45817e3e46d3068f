#pragma once
// The suite's own printer drivers for the tests of the tools that read printer bytes: a
// driver compiled from its text in data/drivers, and the bytes the module sends for its
// alignment test, as a printer port file holds them. Header only, so that only tests that
// link the tools' library use it.
//
//   const SlipDriver grid = SuiteDriver("L649GRID");
//   const std::string bytes = AlignmentBytes(grid, {.one_slip = true});
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/suite.h"
#include "platform/fake/fake_platform.h"
#include "slips/print_engine.h"
#include "tools/driver_text.h"

namespace qnt::testing {

// The driver compiled from data/drivers/NAME.drv; a test fails when it does not compile.
inline SlipDriver SuiteDriver(const std::string& name) {
  std::ifstream in(std::filesystem::path(QNT_SOURCE_DIR) / "data/drivers" / (name + ".drv"));
  std::ostringstream text;
  text << in.rdbuf();
  DriverCompileResult r = CompileDriverText(text.str());
  EXPECT_TRUE(r.ok) << name;
  return r.driver;
}

struct AlignmentRun {
  bool one_slip = false;   // one bet slip loaded instead of both
  bool form_feed = false;  // the settings' form feed after the test
};

// The bytes the module sends to LPT1 for the alignment test of `d`.
inline std::string AlignmentBytes(const SlipDriver& d, AlignmentRun run = {}) {
  FakePlatform os;
  Suite suite(os);
  suite.def.PrinterPort = 1;
  suite.def.OneSlipLoaded = run.one_slip;
  suite.def.FormFeed = run.form_feed;
  PrintEngine engine(suite, d);
  engine.PrintAlignmentTest();
  return os.GetFile("LPT1.PRN");
}

}  // namespace qnt::testing
