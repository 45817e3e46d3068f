#pragma once
// A message window for tests: records every text it was asked to show and answers from a
// script (Esc once the script is used up, so a test can never hang).
#include <deque>
#include <string>
#include <vector>

#include "common/suite.h"

namespace qnt {

class ScriptedPrompter : public Prompter {
 public:
  explicit ScriptedPrompter(std::string answers = "") : answers_(answers.begin(), answers.end()) {}
  char Ask(std::string_view text) override;
  void Answer(std::string more) { answers_.insert(answers_.end(), more.begin(), more.end()); }

  std::vector<std::string> shown;

 private:
  std::deque<char> answers_;
};

}  // namespace qnt
