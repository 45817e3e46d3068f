/*
 * Tests the built-in group form text and the setup step that writes it to GroupFRM.TXT. The text
 * must be printable ASCII lines ending in CRLF that fit 78 columns and one 60-line page. The setup
 * step writes the file only when it is absent, unless the context's overwrite flag is set.
 */
#include "tools/group_form.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(GroupForm, PlainLinesThatFitTheScreenAndThePrinter) {
  const std::string text = GroupFormText();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t start = 0, lines = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // Each line, the last included, must end in CRLF. A final line without one fails here instead
    // of looping.
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 78u) << line;
    for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    start = end + 2;
    ++lines;
  }
  EXPECT_LE(lines, 60u);  // one printed page
  EXPECT_NE(text.find("L O T T O   G R O U P   F O R M"), std::string::npos);
}

TEST(GroupForm, SetupStepWritesTheFormAndKeepsAUsersOwn) {
  FakePlatform p;
  SetupContext c{p, false, {}, {}, {}};
  ASSERT_TRUE(WriteGroupForm(c));
  EXPECT_EQ(p.GetFile("GroupFRM.TXT"), GroupFormText());
  // A file already present counts as the user's own, so the next write leaves it in place until
  // overwrite is set.
  p.PutFile("GroupFRM.TXT", "our own form\r\n");
  ASSERT_TRUE(WriteGroupForm(c));
  EXPECT_EQ(p.GetFile("GroupFRM.TXT"), "our own form\r\n");
  c.overwrite = true;
  ASSERT_TRUE(WriteGroupForm(c));
  EXPECT_EQ(p.GetFile("GroupFRM.TXT"), GroupFormText());
}

}  // namespace
}  // namespace qnt
