// The shell's report items: the Lotto Group Form and the last report, shown, printed or
// copied. Each method is the one place where the shell calls the report file services;
// until they are connected here the items do nothing.
#include "shell/shell.h"

namespace qnt {

void Shell::ShowOrPrintTextFile(const std::string& /*name*/, bool /*toPrinter*/) {}

void Shell::CopyReportFile(const std::string& /*name*/) {}

}  // namespace qnt
