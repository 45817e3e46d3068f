#include "support/scripted_prompter.h"

namespace qnt {

char ScriptedPrompter::Ask(std::string_view text) {
  shown.emplace_back(text);
  if (answers_.empty()) return 27;
  char c = answers_.front();
  answers_.pop_front();
  return c;
}

}  // namespace qnt
