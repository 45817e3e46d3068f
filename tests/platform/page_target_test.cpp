/*
 * Checks how a printer target spec of the form "kind:name?options" is read, with `ParsePageTarget`
 * filling a `PageTarget` or an error text, and `IsPageTarget` telling such specs from other port
 * settings. The cases show that the kind is matched without regard to case, that empty pieces
 * between '&' are skipped, and that options left out keep dpi and wait at 60. Each set of parsed
 * options is written out with `PageOptionsText` and read back with `ParsePageOptions` to show it
 * survives the trip. Paper names resolve through `LookUpMedia`, by common name or by PWG name.
 */
#include "platform/printout/page_target.h"

#include <gtest/gtest.h>

namespace qnt {
namespace {

TEST(PageTarget, ReadsKindNameAndOptions) {
  struct Case {
    const char* spec;
    PageTargetKind kind;
    std::string name;
    double x, y;
    std::string media;
    // A spec without dpi or wait expects 60 for both, as every case here that omits them shows.
    int dpi, wait;
  } cases[] = {
      {"cups:inkjet?x=3.5&y=-2", PageTargetKind::kCups, "inkjet", 3.5, -2, "", 60, 60},
      {"cups:", PageTargetKind::kCups, "", 0, 0, "", 60, 60},
      {"CUPS:laser?media=letter&dpi=72&wait=5", PageTargetKind::kCups, "laser", 0, 0, "letter", 72,
       5},
      {"pdf:/tmp/slips.pdf", PageTargetKind::kPdf, "/tmp/slips.pdf", 0, 0, "", 60, 60},
      {"pdf:out.pdf?media=A5&&x=-0.25&", PageTargetKind::kPdf, "out.pdf", -0.25, 0, "A5", 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_TRUE(IsPageTarget(c.spec));
    PageTarget t;
    std::string error;
    ASSERT_TRUE(ParsePageTarget(c.spec, t, error)) << error;
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.options.xMm, c.x);
    EXPECT_EQ(t.options.yMm, c.y);
    EXPECT_EQ(t.options.media, c.media);
    EXPECT_EQ(t.options.dpi, c.dpi);
    EXPECT_EQ(t.options.waitSeconds, c.wait);
    // The options survive being written out and read back.
    PageOptions back;
    // The text form is compared with the text form, so any option that `PageOptionsText` drops or
    // rewrites would show up as a mismatch.
    ASSERT_TRUE(ParsePageOptions(PageOptionsText(t.options), back, error)) << error;
    EXPECT_EQ(PageOptionsText(back), PageOptionsText(t.options));
    EXPECT_EQ(back.xMm, t.options.xMm);
  }
  // A kind without its colon, as in "pdf" or "cups", is not a target, and neither is a device path
  // or a pipe command.
  for (const char* other : {"/dev/usb/lp0", "|lp -d slips", "LPT1.PRN", "pdf", "cups"}) {
    EXPECT_FALSE(IsPageTarget(other)) << other;
  }
}

TEST(PageTarget, RefusesWhatItCannotPrint) {
  struct Case {
    const char* spec;
    const char* error;
  } cases[] = {
      {"pdf:", "pdf: needs a file name"},
      {"pdf:?x=1", "pdf: needs a file name"},
      {"cups:q?x=abc", "\"x=abc\": a shift in millimetres, -1000 to 1000"},
      {"cups:q?y=1e9", "\"y=1e9\": a shift in millimetres, -1000 to 1000"},
      {"cups:q?y=nan", "\"y=nan\": a shift in millimetres, -1000 to 1000"},
      {"cups:q?x=", "\"x=\": a shift in millimetres, -1000 to 1000"},
      {"cups:q?media=napkin", "\"media=napkin\": unknown paper"},
      {"cups:q?dpi=0", "\"dpi=0\": dot columns an inch, 1 to 1440"},
      {"cups:q?dpi=60.5", "\"dpi=60.5\": dot columns an inch, 1 to 1440"},
      {"cups:q?wait=-1", "\"wait=-1\": seconds, 0 to 3600"},
      {"cups:q?scale=2", "\"scale=2\": unknown option (x, y, media, dpi, wait)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    PageTarget t;
    std::string error;
    EXPECT_FALSE(ParsePageTarget(c.spec, t, error));
    // The error is matched word for word, and for a bad value it quotes the whole "key=value"
    // piece.
    EXPECT_EQ(error, c.error);
  }
}

TEST(PageTarget, PaperSizesByTheirCommonNames) {
  struct Case {
    const char* name;
    double w, h;
    const char* pwg;
  } cases[] = {
      {"A4", 210, 297, "iso_a4_210x297mm"},
      {"a4", 210, 297, "iso_a4_210x297mm"},
      {"letter", 215.9, 279.4, "na_letter_8.5x11in"},
      {"Legal", 215.9, 355.6, "na_legal_8.5x14in"},
      {"iso_a5_148x210mm", 148, 210, "iso_a5_148x210mm"},
      {"na_index-4x6_4x6in", 101.6, 152.4, "na_index-4x6_4x6in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaSize m;
    std::string pwg;
    ASSERT_TRUE(LookUpMedia(c.name, m, &pwg));
    // Letter and legal sizes come from inches, such as 8.5 × 25.4 = 215.9, so the sizes are
    // compared within 0.01 mm.
    EXPECT_NEAR(m.widthMm, c.w, 0.01);
    EXPECT_NEAR(m.heightMm, c.h, 0.01);
    EXPECT_EQ(pwg, c.pwg);
  }
  MediaSize m;
  // The PWG name pointer is left out here, so `LookUpMedia` must accept it as optional.
  EXPECT_FALSE(LookUpMedia("", m));
  EXPECT_FALSE(LookUpMedia("napkin", m));
}

}  // namespace
}  // namespace qnt
