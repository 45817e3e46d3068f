#pragma once
// The files qntticket works on: a ticket file named bare or by a path, the lotto whose rules
// an import checks, and the words its messages use for DOS error numbers.
#include <string>
#include <string_view>

#include "common/suite.h"
#include "tools/ticket_tool.h"

namespace qnt {

inline constexpr std::string_view kTicketToolName = "qntticket";

// A file as the tool opens it and as its messages name it.
struct ToolFile {
  Platform* os = nullptr;
  std::string path;   // as the platform takes it
  std::string shown;  // as a message names it
};

// NAME of the command line. A bare name (1 to 8 characters a DOS name may hold) is
// T\NAME._T_ of the suite: an existing file found case-blind, with an exact match first, or
// else a new file named in capitals; a name with a folder ("/") or an extension (".") is a
// path. False, with `error`, for a bare name no DOS file can have.
bool TicketFileOf(TicketToolContext& c, std::string_view name, ToolFile& file, std::string& error);

// True when the file is there; a folder sets `folder`.
bool ToolFileExists(const ToolFile& file, bool* folder = nullptr);

// The lotto an import checks against: L\NAME._L_ when `name` is given, else the suite's
// current lotto (QNT.DEF's, or the first lotto file of L\, as the shell chooses it). Its
// header goes to `lotto` and its file, as a message names it, to `shown`. False, with
// `error`, when there is no such lotto file or it cannot be read.
bool LoadToolLotto(TicketToolContext& c, const std::string* name, LottoHeader& lotto,
                   std::string& shown, std::string& error);

// "access denied (DOS error 5)", "no such file (DOS error 2)" ...
std::string DosErrorWords(int dosError);

// The message window of the suite's common services, for a command-line tool: each
// message becomes a line "qntticket: TEXT" on `err`, and every question is answered "N".
class ToolPrompter : public Prompter {
 public:
  explicit ToolPrompter(std::ostream& err) : err_(err) {}
  char Ask(std::string_view text) override;
  int shown = 0;

 private:
  std::ostream& err_;
};

}  // namespace qnt
