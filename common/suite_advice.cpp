/*
 * Builds the one-line advice for a folder without QNT.DEF, which names the program twice; when
 * QNT.DEF exists the result is empty.
 */
#include "common/suite_advice.h"

namespace qnt {

std::string NoSuiteAdvice(Platform& os, std::string_view program) {
  if (PlatformFileExists(os, "QNT.DEF")) return "";
  const std::string p(program);
  return p + ": this folder holds no QNT.DEF, so it is no QUINTRA suite; `qntsetup DIR` makes " +
         "one, then start " + p + " in DIR";
}

}  // namespace qnt
