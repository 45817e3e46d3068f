/*
 * Checks the sample drivers and ticket files that the set-up tools write. First, the built-in
 * driver texts must equal the .drv files of data/drivers one for one. Then each written driver and
 * ticket file is read back from a fake file system and checked against the sizes and rules a suite
 * needs.
 */
#include "tools/slip_samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_platform.h"
#include "slips/driver_rules.h"
#include "tickets/ticket_file.h"
#include "tools/driver_text.h"

namespace qnt {
namespace {

namespace fs = std::filesystem;

// The texts built into the tools are the files of data/drivers.
TEST(SlipSamples, BuiltInDriverTextsAreTheDataFiles) {
  std::vector<DriverSource> sources = SuiteDriverSources();
  size_t files = 0;
  for (const auto& e :
       fs::directory_iterator(fs::path(QNT_SOURCE_DIR) / "data/drivers")) {
    if (e.path().extension() != ".drv") continue;
    ++files;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    auto it = std::find_if(sources.begin(), sources.end(), [&](const DriverSource& d) {
      return d.name == e.path().stem().string();
    });
    ASSERT_NE(it, sources.end()) << e.path();
    EXPECT_EQ(it->text, s.str()) << e.path();
  }
  // Every file above found its source, so equal counts also mean no built-in text is left without
  // a file.
  EXPECT_EQ(sources.size(), files);
}

TEST(SlipSamples, DriversAndTicketFilesThatSuitThem) {
  FakePlatform os;
  os.MakeDirs("R");
  os.MakeDirs("T");
  SetupContext c{os, false, {}, {}};
  ASSERT_TRUE(WriteSampleDrivers(c)) << c.error;
  ASSERT_TRUE(WriteSlipTicketFiles(c)) << c.error;

  std::vector<SlipDriver> drivers;
  for (const DriverSource& s : SuiteDriverSources()) {
    std::string bytes = os.GetFile("R/" + s.name + "._R_");
    // A driver file is the raw struct, so its length must be exactly sizeof(SlipDriver) before
    // memcpy copies it.
    ASSERT_EQ(bytes.size(), sizeof(SlipDriver)) << s.name;
    SlipDriver d;
    std::memcpy(&d, bytes.data(), sizeof d);
    EXPECT_EQ(BrokenDriverRule(d), "") << s.name;
    drivers.push_back(d);
  }
  ASSERT_GE(drivers.size(), 3u);

  bool sizes[13] = {}, counts[2] = {}, top54 = false;
  for (const SlipTicketSample& s : SlipTicketSamples()) {
    SCOPED_TRACE(s.file);
    std::string bytes = os.GetFile(std::string("T/") + s.file);
    // A ticket file is a 120-byte header followed by one record per ticket.
    ASSERT_EQ(bytes.size(), 120 + s.count * TicketRecordSize(s.per_ticket));
    TicketHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.PerTicket, s.per_ticket);
    EXPECT_EQ(h.TopNumber, s.top);
    EXPECT_EQ(h.TicketCount.get(), s.count);
    for (int t = 0; t < s.count; ++t) {
      const uint8_t* rec =
          reinterpret_cast<const uint8_t*>(bytes.data()) + 120 + t * TicketRecordSize(s.per_ticket);
      for (int n = 0; n < s.per_ticket; ++n) {
        EXPECT_GE(rec[n], 1);
        EXPECT_LE(rec[n], s.top);
        if (n > 0) {
          // Strictly rising numbers also rule out a number repeated within a ticket.
          EXPECT_LT(rec[n - 1], rec[n]) << "ascending and distinct";
        }
      }
    }
    // Some driver prints it: the same numbers per ticket and room for its top number.
    bool printable = false;
    // A ticket file is only useful if some driver marks its count of numbers and has a box for its
    // highest number.
    for (const SlipDriver& d : drivers)
      printable = printable || (d.NumbersPerTicket == s.per_ticket && s.top <= d.HighestNumber);
    EXPECT_TRUE(printable);
    sizes[s.per_ticket] = true;
    counts[0] = counts[0] || s.count == 7;
    counts[1] = counts[1] || s.count == 20;
    top54 = top54 || s.top == 54;
  }
  // Taken together, the samples must cover 6- and 7-number tickets, files of 7 and 20 tickets, and
  // a top number of 54.
  EXPECT_TRUE(sizes[6] && sizes[7] && counts[0] && counts[1] && top54);
}

}  // namespace
}  // namespace qnt
