#include "support/scripted_prompter.h"

namespace qnt {

char ScriptedPrompter::Ask(std::string_view text) {
  shown.emplace_back(text);
  if (on_ask) {
    // A copy: the hook may set another (or none) while it runs.
    auto hook = on_ask;
    hook(shown.back());
  }
  if (answers_.empty()) return 27;
  char c = answers_.front();
  answers_.pop_front();
  return c;
}

}  // namespace qnt
