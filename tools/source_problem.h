#pragma once
// A problem a compiler of the tools found in a source text (a driver text, the help
// source), and the one way they are written for the user: "NAME:LINE: kind: message".
#include <string>
#include <string_view>
#include <vector>

namespace qnt {

struct SourceProblem {
  int line = 0;  // from 1; 0 = the text as a whole
  std::string message;
};

// "NAME:LINE: kind: message" (or "NAME: kind: message" for line 0), one problem a line.
std::string FormatProblems(std::string_view name, const std::vector<SourceProblem>& list,
                           std::string_view kind);

}  // namespace qnt
