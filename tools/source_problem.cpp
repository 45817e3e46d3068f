/*
 * Writes one line per problem: the source name, then the line and the column only when they are
 * positive, then the kind only when it is not empty.
 */
#include "tools/source_problem.h"

namespace qnt {

std::string FormatProblems(std::string_view name, const std::vector<SourceProblem>& list,
                           std::string_view kind) {
  std::string out;
  for (const SourceProblem& p : list) {
    out += std::string(name) + ":";
    if (p.line > 0) out += std::to_string(p.line) + ":";
    if (p.line > 0 && p.column > 0) out += std::to_string(p.column) + ":";
    out += " ";
    if (!kind.empty()) out += std::string(kind) + ": ";
    out += p.message + "\n";
  }
  return out;
}

}  // namespace qnt
