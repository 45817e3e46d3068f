// The command line of qntticket: its verbs and options, read with getopt_long; --help and
// --version for the tool and for each verb.
#include <getopt.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/ticket_tool.h"
#include "tools/ticket_tool_files.h"
#include "tools/tool_version.h"

namespace qnt {
namespace {

constexpr int kWrongCommandLine = 2;

const char kUsage[] =
    "Usage: qntticket import [--title TEXT] [--notes TEXT] [--lotto NAME] [--force] INPUT NAME\n"
    "       qntticket export NAME [OUTPUT]\n"
    "       qntticket show NAME\n"
    "       qntticket --help | --version\n";

const char kNames[] =
    "NAME is a ticket file: a bare name such as WEEK12 is T/WEEK12._T_ of the suite in the\n"
    "current folder, found whatever the case of its letters (an exact match first); a name\n"
    "with a folder or an extension is a path, taken as spelt. INPUT and OUTPUT may be - for\n"
    "the standard input and output.\n";

const char kExitCodes[] = "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

const std::string kToolHelp =
    std::string(kUsage) +
    "\n"
    "Makes ticket files of the QUINTRA suite from lists of numbers, writes their tickets back\n"
    "as such lists, and shows their headers. Run it in a suite folder.\n"
    "\n"
    "  import   reads a list of numbers, one ticket a line, checks it against the lotto and\n"
    "           writes it as the ticket file NAME\n"
    "  export   writes the tickets of NAME as such a list (to the standard output without\n"
    "           OUTPUT)\n"
    "  show     shows the header of NAME and the count of its tickets\n"
    "\n" +
    kNames +
    "\n"
    "  --help     show this help ('qntticket COMMAND --help' tells more about a command)\n"
    "  --version  show the version\n"
    "\n" +
    kExitCodes;

const std::string kImportHelp =
    std::string(
        "Usage: qntticket import [--title TEXT] [--notes TEXT] [--lotto NAME] [--force] INPUT "
        "NAME\n"
        "\n"
        "Reads INPUT, one ticket a line, and writes the ticket file NAME for the printing module.\n"
        "Numbers are separated by blanks, tabs, commas or semicolons; blank lines and lines\n"
        "starting with # are skipped, and so is a first line holding a letter (a column\n"
        "heading). Every ticket must hold MinPerTicket to MaxPerTicket different numbers of\n"
        "1..TopNumber of the lotto. On any bad line nothing is written, and every fault is\n"
        "listed as INPUT:LINE:COLUMN: what is wrong (the first 50 of them).\n"
        "\n"
        "  --title TEXT  the file's description, at most 20 characters (default: the name of\n"
        "                INPUT without folder and extension)\n"
        "  --notes TEXT  the file's notes, at most 79 characters (default: none)\n"
        "  --lotto NAME  the lotto file L/NAME._L_ (default: the suite's current lotto)\n"
        "  --force       replace NAME when it exists\n"
        "  --help        show this help\n"
        "\n") +
    kNames + "\n" + kExitCodes;

const std::string kExportHelp =
    std::string(
        "Usage: qntticket export NAME [OUTPUT]\n"
        "\n"
        "Writes the tickets of the ticket file NAME to OUTPUT (the standard output without it),\n"
        "one ticket a line, its numbers in ascending order separated by commas, after a heading\n"
        "line '# TITLE (LottoId N, K numbers per ticket)': what 'qntticket import' reads back\n"
        "into the same tickets. An existing OUTPUT file is replaced only once the whole list\n"
        "is written.\n"
        "\n"
        "  --help  show this help\n"
        "\n") +
    kNames + "\n" + kExitCodes;

const std::string kShowHelp =
    std::string(
        "Usage: qntticket show NAME\n"
        "\n"
        "Shows the header of the ticket file NAME as 'field: value' lines (title, notes, lotto\n"
        "ID, numbers per ticket, top number, dates in the suite's date format, automatic\n"
        "checking, ticket count) and the count of ticket records the file really holds, with a\n"
        "warning line where the two differ.\n"
        "\n"
        "  --help  show this help\n"
        "\n") +
    kNames + "\n" + kExitCodes;

int WrongCommandLine(TicketToolContext& c, const std::string& why, const std::string& usage) {
  c.err << kTicketToolName << ": " << why << '\n' << usage;
  return kWrongCommandLine;
}

// The usage lines of one verb: the first line of its help.
std::string UsageOf(const std::string& help) {
  return help.substr(0, help.find('\n') + 1);
}

enum OptionId { kHelp = 'h', kVersion = 'V', kTitle = 1000, kNotes, kLotto, kForce };

}  // namespace

int RunTicketTool(int argc, char** argv, TicketToolContext& c) {
  static const option kToolOptions[] = {
      {"help", no_argument, nullptr, kHelp}, {"version", no_argument, nullptr, kVersion}, {}};
  opterr = 0;
  optind = 0;  // a fresh scan (getopt keeps its state between calls)
  for (int o; (o = getopt_long(argc, argv, "+:", kToolOptions, nullptr)) != -1;) {
    if (o == kHelp) {
      c.out << kToolHelp;
      return 0;
    }
    if (o == kVersion) {
      c.out << ToolVersionLine(kTicketToolName) << '\n';
      return 0;
    }
    return WrongCommandLine(c, std::string("unknown option ") + argv[optind - 1], kUsage);
  }
  if (optind >= argc) return WrongCommandLine(c, "a command is missing", kUsage);

  const std::string verb = argv[optind];
  const std::string* help = verb == "import"   ? &kImportHelp
                            : verb == "export" ? &kExportHelp
                            : verb == "show"   ? &kShowHelp
                                               : nullptr;
  if (!help) return WrongCommandLine(c, "unknown command " + verb, kUsage);
  const std::string usage = UsageOf(*help);

  // The verb's own options and operands; options may stand after the operands.
  int vargc = argc - optind;
  char** vargv = argv + optind;
  static const option kImportOptions[] = {
      {"title", required_argument, nullptr, kTitle}, {"notes", required_argument, nullptr, kNotes},
      {"lotto", required_argument, nullptr, kLotto}, {"force", no_argument, nullptr, kForce},
      {"help", no_argument, nullptr, kHelp},         {}};
  static const option kHelpOnly[] = {{"help", no_argument, nullptr, kHelp}, {}};
  ImportOptions options;
  optind = 0;
  for (int o; (o = getopt_long(vargc, vargv, ":", verb == "import" ? kImportOptions : kHelpOnly,
                               nullptr)) != -1;) {
    switch (o) {
      case kHelp:
        c.out << *help;
        return 0;
      case kTitle:
        options.title = optarg;
        break;
      case kNotes:
        options.notes = optarg;
        break;
      case kLotto:
        options.lotto = optarg;
        break;
      case kForce:
        options.force = true;
        break;
      case ':':
        return WrongCommandLine(c, std::string(vargv[optind - 1]) + " needs a value", usage);
      default:
        return WrongCommandLine(c, std::string("unknown option ") + vargv[optind - 1], usage);
    }
  }
  std::vector<std::string> operands(vargv + optind, vargv + vargc);
  if (verb == "import") {
    if (operands.size() != 2) return WrongCommandLine(c, "import takes INPUT and NAME", usage);
    return ImportTicketList(c, operands[0], operands[1], options);
  }
  if (verb == "export") {
    if (operands.empty() || operands.size() > 2) {
      return WrongCommandLine(c, "export takes NAME and at most one OUTPUT", usage);
    }
    return ExportTicketFile(c, operands[0], operands.size() == 2 ? operands[1] : "");
  }
  if (operands.size() != 1) return WrongCommandLine(c, "show takes one NAME", usage);
  return ShowTicketFile(c, operands[0]);
}

}  // namespace qnt
