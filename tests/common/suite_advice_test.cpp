#include "common/suite_advice.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qnt {
namespace {

TEST(SuiteAdvice, OnlyAFolderWithoutQntDefGetsIt) {
  struct Case {
    const char* file;  // put into the folder; "" nothing
    bool advice;
  } cases[] = {
      {"", true},          {"QNT.DEF", false}, {"qnt.def", false},  // names are case-blind
      {"QNT.DEF/x", true},  // a directory of that name is no settings file
      {"L/QNT.DEF", true},  // only the folder itself counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FakePlatform os;
    if (*c.file) os.PutFile(c.file, std::string(240, '\0'));
    const std::string advice = NoSuiteAdvice(os, "qnt05");
    if (c.advice) {
      EXPECT_EQ(advice,
                "qnt05: this folder holds no QNT.DEF, so it is no QUINTRA suite; `qntsetup DIR` "
                "makes one, then start qnt05 in DIR");
    } else {
      EXPECT_EQ(advice, "");
    }
  }
}

}  // namespace
}  // namespace qnt
