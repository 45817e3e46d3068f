/*
 * Checks date text both ways under each of the four DateFormat values, today's date, the blank
 * text of kNoDate and the rejection of impossible or out-of-range dates.
 */
#include "common/date_text.h"

#include <gtest/gtest.h>

#include "platform/day_number.h"
#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(DateText, Pictures) {
  FakePlatform os;
  Suite s(os);
  uint16_t march1 = DayNumber(1992, 3, 1);
  // Month first, year first, day first, and month first with a two-digit year, for DateFormat 0 to
  // 3.
  const char* want[4] = {"03/01/1992", "1992/03/01", "01/03/1992", "03/01/92"};
  for (int f = 0; f < 4; ++f) {
    s.def.DateFormat = static_cast<uint8_t>(f);
    EXPECT_EQ(DateText(s, march1), want[f]);
    uint16_t back = 0;
    EXPECT_TRUE(TextToDate(want[f], DatePicture(f), back));
    EXPECT_EQ(back, march1);
  }
  s.def.DateFormat = 1;
  os.today = DayNumber(2026, 12, 12);
  EXPECT_EQ(TodayText(s), "2026/12/12");
  EXPECT_EQ(DateToText(kNoDate, "mm/dd/yy"), "  /  /  ");
  uint16_t d = 0;
  EXPECT_TRUE(TextToDate("  /  /    ", "mm/dd/yyyy", d));
  EXPECT_EQ(d, kNoDate);
  EXPECT_FALSE(TextToDate("13/01/1992", "mm/dd/yyyy", d));
  EXPECT_FALSE(TextToDate("02/30/1992", "mm/dd/yyyy", d));
  EXPECT_FALSE(TextToDate("01/01/2079", "mm/dd/yyyy", d));
}

}  // namespace
}  // namespace qnt
