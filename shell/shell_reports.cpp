// The shell's report items: the Lotto Group Form and the last report, shown, printed or
// copied. Each method is the one place where the shell calls the report file services.
#include <iostream>

#include "shell/shell.h"

namespace qnt {

void Shell::ShowOrPrintTextFile(const std::string& name, bool toPrinter) {
  reports_.help = [this](int topic) { HelpRequest(topic); };
  ReportOutcome o = qnt::ShowOrPrintTextFile(reports_, name, toPrinter);
  if (!o.end_program) return;
  // The viewer ends the program at once (Alt-X, or it could not be used).
  if (!o.stdout_line.empty()) (options_.out ? *options_.out : std::cout) << o.stdout_line << '\n';
  end_program_ = true;
}

void Shell::CopyReportFile(const std::string& name) {
  qnt::CopyReportFile(reports_, name);
}

}  // namespace qnt
