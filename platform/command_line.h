#pragma once
// The command lines of the suite's programs and tools, read alike by every one of them:
// options through getopt_long; --help writes the usage and what the command does on
// standard output and --version its name and version, both ending the program with exit
// code 0; a wrong option, or operands the command cannot take, write the problem and the
// usage on standard error and end it with exit code 2.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qnt {

// Exit codes of a command line that ends the program before it runs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// One option besides --help and --version; only long names.
struct CommandOption {
  std::string name;        // without "--"
  std::string value = {};  // the name of its value ("FILE"); "": a flag that takes none
  std::string help = {};   // one line for --help
};

// What a program or tool is, for its command line.
struct CommandSpec {
  std::string program;                // "qntdrv"
  std::vector<std::string> synopsis;  // the forms of its command line after the program
                                      // name ("compile SRC OUT._R_"); "" for none
  std::string about;                  // what it does, for --help (lines end with '\n')
  std::vector<CommandOption> options = {};
};

// A command line as read.
struct CommandLine {
  // Set when the program ends now with this exit code: --help or --version was answered,
  // or the command line was wrong and the usage written.
  std::optional<int> exit_code;
  std::vector<std::string> operands;  // in order
  // The options given, by name, with their values, in order.
  std::vector<std::pair<std::string, std::string>> given;

  bool Has(std::string_view name) const;
  // The value given last for `name`; "" when it was not given.
  std::string Value(std::string_view name) const;
};

// Reads argv (argv[0] is the program as started and is not read) against `spec`; --help
// and --version are answered on `out`, a wrong option on `err`.
CommandLine ReadCommandLine(const CommandSpec& spec, int argc, char* const* argv, std::ostream& out,
                            std::ostream& err);

// "program: problem" and the usage on `err`; answers kExitUsage.
int UsageError(const CommandSpec& spec, std::string_view problem, std::ostream& err);

// A tool whose first operand says what to do ("compile", "dump") and how many operands
// follow it.
struct CommandVerb {
  std::string name;
  size_t operands = 0;
};
// The index in `verbs` of the verb the operands name, when the number of operands after it
// fits; otherwise the usage error is written on `err` and the answer is -1.
int FindVerb(const CommandSpec& spec, const std::vector<std::string>& operands,
             const std::vector<CommandVerb>& verbs, std::ostream& err);

// "usage: program FORM", one line per form, the later ones indented under the first.
std::string UsageText(const CommandSpec& spec);
// The usage, what the command does, its options and where to read more.
std::string HelpText(const CommandSpec& spec);
// "program (QUINTRA) VERSION".
std::string VersionText(const CommandSpec& spec);

}  // namespace qnt
