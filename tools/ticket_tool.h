#pragma once
// qntticket: ticket files of the suite made from plain lists of numbers (import), written
// back as such lists (export), and their headers shown (show). The tool works on the suite
// in its folder: T\ for ticket files named bare, L\ and QNT.DEF for the lotto; a name with
// a folder or an extension is a path of the user's, taken exactly as spelt.
//
// What it keeps true: a ticket file is written only whole, through the one saver with a
// temporary file, and only when every line of the list passed the suite's checks; an
// existing file is replaced only when asked to. No list or file is held whole in memory.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qnt {

struct TicketToolContext {
  Platform& suite;  // the suite folder: DOS names, found case-blind (an exact match first)
  Platform& files;  // the same folder for paths the user names, taken as spelt
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Runs the tool on its command line (argv[0] is the program's name). The exit code: 0 done,
// 1 failed, 2 a wrong command line (the usage goes to standard error).
int RunTicketTool(int argc, char** argv, TicketToolContext& c);

// The verbs, as the command line runs them; each returns the exit code and tells the user
// on c.out (results) and c.err (faults and failures).
struct ImportOptions {
  std::optional<std::string> title;  // default: the list's file name without folder and extension
  std::optional<std::string> notes;  // default: none
  std::optional<std::string> lotto;  // a lotto file of L\ by name; default: the current lotto
  bool force = false;                // replace a ticket file that exists
};
int ImportTicketList(TicketToolContext& c, std::string_view input, std::string_view name,
                     const ImportOptions& options);
// `output` "" or "-": standard output.
int ExportTicketFile(TicketToolContext& c, std::string_view name, std::string_view output);
int ShowTicketFile(TicketToolContext& c, std::string_view name);

}  // namespace qnt
