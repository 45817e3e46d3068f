/*
 * Compiles the built-in help source and writes the image as QNT.HLP; on compile errors c.error
 * gets them and nothing is written.
 */
#include "tools/help_setup.h"

#include "tools/help_compiler.h"
#include "tools/help_source.h"

namespace qnt {

bool WriteSuiteHelp(SetupContext& c) {
  HelpCompileResult r = CompileHelpSource(SuiteHelpSource());
  if (!r.ok) {
    c.error = "the help source does not compile:\n" +
              FormatProblems("data/help/qnt_help.txt", r.errors, "error");
    return false;
  }
  return c.PutFile("QNT.HLP", r.image);
}

}  // namespace qnt
