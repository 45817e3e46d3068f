#pragma once
// The message window for tests: records every text it was asked to show, answers from a
// script (Esc once the script is used up, so a test can never hang) and lets a test act at
// a question, e.g. change files behind the program's back.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/suite.h"

namespace qnt {

class ScriptedPrompter : public Prompter {
 public:
  explicit ScriptedPrompter(std::string answers = "") : answers_(answers.begin(), answers.end()) {}
  char Ask(std::string_view text) override;
  // Adds answers to the script, one character each.
  void Answer(std::string more) { answers_.insert(answers_.end(), more.begin(), more.end()); }

  std::vector<std::string> shown;
  // Called with each text once it is recorded, before the answer; it may replace itself.
  std::function<void(const std::string& text)> on_ask;

 private:
  std::deque<char> answers_;
};

}  // namespace qnt
