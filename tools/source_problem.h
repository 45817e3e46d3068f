#pragma once
// A problem a tool found in a source text (a driver text, the help source, a list of
// numbers), and the one way they are written for the user: "NAME:LINE: kind: message", or
// "NAME:LINE:COLUMN: message" where the column is known and no kind is named.
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

struct SourceProblem {
  int line = 0;  // from 1; 0 = the text as a whole
  std::string message;
  int column = 0;  // from 1; 0 = the line as a whole
};

// "NAME:LINE: kind: message" (or "NAME: kind: message" for line 0), one problem a line;
// a column follows the line as "NAME:LINE:COLUMN:", and an empty kind is left out.
std::string FormatProblems(std::string_view name, const std::vector<SourceProblem>& list,
                           std::string_view kind);

}  // namespace qnt
