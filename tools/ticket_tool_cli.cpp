// The command line of qntticket, read as every program's is (platform/command_line.h): the
// verb comes first and has options, --help and --version of its own; without a verb the tool
// answers --help and --version itself.
#include <ostream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "tools/ticket_tool.h"

namespace qnt {
namespace {

// This text is shared by all four help texts.
const char kNames[] =
    "NAME is a ticket file: a bare name such as WEEK12 is T/WEEK12._T_ of the suite in the\n"
    "current folder, found whatever the case of its letters (an exact match first); a name\n"
    "with a folder or an extension is a path, taken as spelt. INPUT and OUTPUT may be - for\n"
    "the standard input and output.\n";

// This text is appended to every help text, and it matches what RunTicketTool and the verbs
// return.
const char kExitCodes[] = "Exit status: 0 done, 1 failed, 2 a wrong command line.\n";

// ToolSpec and ImportSpec both use this form, so the two usage lines stay the same.
const char kImportForm[] =
    "import [--title=TEXT] [--notes=TEXT] [--lotto=NAME] [--force] INPUT NAME";

// This spec is used when argv[1] is not a verb. It lists all three forms and has no options table,
// so only the answers that ReadCommandLine gives itself apply.
CommandSpec ToolSpec() {
  return {
      "qntticket",
      {kImportForm, "export NAME [OUTPUT]", "show NAME"},
      std::string("Makes ticket files of the QUINTRA suite from lists of numbers, writes their\n"
                  "tickets back as such lists, and shows their headers. Run it in a suite folder.\n"
                  "\n"
                  "  import  reads a list of numbers, one ticket a line, checks it against the\n"
                  "          lotto and writes it as the ticket file NAME\n"
                  "  export  writes the tickets of NAME as such a list (to the standard output\n"
                  "          without OUTPUT)\n"
                  "  show    shows the header of NAME and the count of its tickets\n"
                  "\n") +
          kNames + "\n'qntticket COMMAND --help' tells more about a command.\n" + kExitCodes};
}

// Each option entry gives a name, a value placeholder and a description. "force" has an empty
// placeholder and is only tested with Has.
CommandSpec ImportSpec() {
  return {
      "qntticket",
      {kImportForm},
      std::string(
          "Reads INPUT, one ticket a line, and writes the ticket file NAME for the printing\n"
          "module. Numbers are separated by blanks, tabs, commas or semicolons; blank lines\n"
          "and lines starting with # are skipped, and so is a first line holding a letter (a\n"
          "column heading). Every ticket must hold MinPerTicket to MaxPerTicket different\n"
          "numbers of 1..TopNumber of the lotto. On any bad line nothing is written, and\n"
          "every fault is listed as INPUT:LINE:COLUMN: what is wrong (the first 50 of them).\n"
          "An existing NAME is replaced only with --force, and only by a whole list.\n"
          "\n") +
          kNames + "\n" + kExitCodes,
      {{"title", "TEXT", "the file's description, at most 20 characters (default: INPUT's name)"},
       {"notes", "TEXT", "the file's notes, at most 79 characters (default: none)"},
       {"lotto", "NAME", "the lotto file L/NAME._L_ (default: the suite's current lotto)"},
       {"force", "", "replace NAME when it exists"}}};
}

// export has no options, only NAME and an optional OUTPUT.
CommandSpec ExportSpec() {
  return {
      "qntticket",
      {"export NAME [OUTPUT]"},
      std::string(
          "Writes the tickets of the ticket file NAME to OUTPUT (the standard output without\n"
          "it), one ticket a line, its numbers in ascending order separated by commas, after a\n"
          "heading line '# TITLE (LottoId N, K numbers per ticket)': what 'qntticket import'\n"
          "reads back into the same tickets. An existing OUTPUT file is replaced only once the\n"
          "whole list is written.\n"
          "\n") +
          kNames + "\n" + kExitCodes};
}

// show has no options and takes a single NAME.
CommandSpec ShowSpec() {
  return {"qntticket",
          {"show NAME"},
          std::string(
              "Shows the header of the ticket file NAME as 'field: value' lines (title, notes,\n"
              "lotto ID, numbers per ticket, top number, dates in the suite's date format,\n"
              "automatic checking, ticket count) and the count of ticket records the file really\n"
              "holds, with a warning line where the two differ.\n"
              "\n") +
              kNames + "\n" + kExitCodes};
}

}  // namespace

// The verb is read from argv[1] before any parsing, so that each verb is parsed with its own spec
// and its own --help.
int RunTicketTool(int argc, char** argv, TicketToolContext& c) {
  // With no arguments the verb is empty, and the tool spec is used.
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb != "import" && verb != "export" && verb != "show") {
    const CommandSpec spec = ToolSpec();
    const CommandLine cmd = ReadCommandLine(spec, argc, argv, c.out, c.err);
    // exit_code is set when ReadCommandLine has already answered, as for --help or a bad option.
    if (cmd.exit_code) return *cmd.exit_code;
    // A run with no operands, such as "qntticket" on its own, ends here with a usage error.
    if (cmd.operands.empty()) return UsageError(spec, "what to do is missing", c.err);
    // The first operand is a word that is not a verb; "qntticket frob" reports "unknown command
    // frob".
    return UsageError(spec, "unknown command " + cmd.operands[0], c.err);
  }

  // The verb's own command line: its options may also stand after its operands.
  const CommandSpec spec = verb == "import"   ? ImportSpec()
                           : verb == "export" ? ExportSpec()
                                              : ShowSpec();
  // Moving argv by one makes the verb stand in argv[0], so the operands start after it.
  const CommandLine cmd = ReadCommandLine(spec, argc - 1, argv + 1, c.out, c.err);
  if (cmd.exit_code) return *cmd.exit_code;
  const std::vector<std::string>& args = cmd.operands;
  if (verb == "import") {
    // import needs exactly two operands, INPUT first and NAME second.
    if (args.size() != 2) return UsageError(spec, "import takes INPUT and NAME", c.err);
    ImportOptions options;
    // Options are copied only when given, so the nullopt defaults of ImportOptions hold otherwise.
    if (cmd.Has("title")) options.title = cmd.Value("title");
    if (cmd.Has("notes")) options.notes = cmd.Value("notes");
    if (cmd.Has("lotto")) options.lotto = cmd.Value("lotto");
    options.force = cmd.Has("force");
    return ImportTicketList(c, args[0], args[1], options);
  }
  if (verb == "export") {
    // export takes NAME and, optionally, OUTPUT.
    if (args.empty() || args.size() > 2) {
      return UsageError(spec, "export takes NAME and at most one OUTPUT", c.err);
    }
    // An empty OUTPUT sends the list to standard output, just as "-" does.
    return ExportTicketFile(c, args[0], args.size() == 2 ? args[1] : "");
  }
  // Only show is left at this point, since the verb was checked above.
  if (args.size() != 1) return UsageError(spec, "show takes one NAME", c.err);
  return ShowTicketFile(c, args[0]);
}

}  // namespace qnt
