/*
 * Reads a program's command line against its CommandSpec with getopt_long. AllOptions appends
 * --help and --version to the spec's options, and ReadCommandLine builds the option table from
 * that list so each option answers kFirstOption plus its index. The answers become the given
 * pairs, and the remaining words become the operands. Help, version and any wrong option stop the
 * reading at once and set exit_code. Their texts come from HelpText, VersionText and UsageText.
 * FindVerb later checks a verb-style first operand against its operand count.
 */
#include "platform/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <ostream>

#include "platform/build_info.h"

namespace qnt {
namespace {

// getopt_long's answers for the spec's options are kFirstOption + their index; --help
// and --version come after them.
constexpr int kFirstOption = 0x1000;

std::vector<CommandOption> AllOptions(const CommandSpec& spec) {
  // The two built-in options are always the last two; ReadCommandLine depends on this to compute
  // the answers for help and version.
  std::vector<CommandOption> all = spec.options;
  all.push_back({"help", "", "show this help and exit"});
  all.push_back({"version", "", "show the version and exit"});
  return all;
}

std::string OptionLabel(const CommandOption& o) {
  // An option "file" with value "FILE" gives "--file=FILE"; a flag gives just "--name".
  return "--" + o.name + (o.value.empty() ? "" : "=" + o.value);
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; });
}

std::string CommandLine::Value(std::string_view name) const {
  std::string v;
  for (const auto& g : given)
    if (g.first == name) v = g.second;
  return v;
}

std::string UsageText(const CommandSpec& spec) {
  std::string text;
  const std::vector<std::string> forms =
      spec.synopsis.empty() ? std::vector<std::string>{""} : spec.synopsis;
  for (size_t i = 0; i < forms.size(); ++i) {
    text += (i == 0 ? "usage: " : "       ") + spec.program;
    if (!forms[i].empty()) text += " " + forms[i];
    text += "\n";
  }
  return text;
}

std::string HelpText(const CommandSpec& spec) {
  std::string text = UsageText(spec) + "\n" + spec.about + "\noptions:\n";
  const std::vector<CommandOption> all = AllOptions(spec);
  size_t width = 0;
  // The widest label sets the column where every help line starts, two blanks after that label.
  for (const CommandOption& o : all) width = std::max(width, OptionLabel(o).size());
  for (const CommandOption& o : all) {
    std::string label = OptionLabel(o);
    label.resize(width + 2, ' ');
    text += "  " + label + o.help + "\n";
  }
  text += "\nThe manual page " + spec.program + "(1) tells more.\n";
  return text;
}

std::string VersionText(const CommandSpec& spec) {
  return spec.program + " (QUINTRA) " + std::string(SuiteVersion()) + "\n";
}

int UsageError(const CommandSpec& spec, std::string_view problem, std::ostream& err) {
  err << spec.program << ": " << problem << "\n" << UsageText(spec) << std::flush;
  return kExitUsage;
}

int FindVerb(const CommandSpec& spec, const std::vector<std::string>& operands,
             const std::vector<CommandVerb>& verbs, std::ostream& err) {
  if (operands.empty()) {
    UsageError(spec, "what to do is missing", err);
    return -1;
  }
  for (size_t i = 0; i < verbs.size(); ++i) {
    // The first verb with a matching name decides, whether its operand count fits or not.
    if (verbs[i].name != operands[0]) continue;
    const size_t want = verbs[i].operands;
    // operands[0] is the verb itself, so a verb taking 2 operands needs 3 words in all; otherwise
    // the message reads like "compile: too few operands (it takes 2)".
    if (operands.size() - 1 == want) return static_cast<int>(i);
    UsageError(spec,
               verbs[i].name + (operands.size() - 1 < want ? ": too few" : ": too many") +
                   " operands (it takes " + std::to_string(want) + ")",
               err);
    return -1;
  }
  UsageError(spec, "unknown command " + operands[0], err);
  return -1;
}

CommandLine ReadCommandLine(const CommandSpec& spec, int argc, char* const* argv, std::ostream& out,
                            std::ostream& err) {
  const std::vector<CommandOption> all = AllOptions(spec);
  // With 3 spec options all holds 5, so help is kFirstOption + 3 and version is kFirstOption + 4.
  const int help = kFirstOption + static_cast<int>(all.size()) - 2;
  const int version = help + 1;
  std::vector<option> table;
  for (size_t i = 0; i < all.size(); ++i)
    table.push_back({all[i].name.c_str(), all[i].value.empty() ? no_argument : required_argument,
                     nullptr, kFirstOption + static_cast<int>(i)});
  table.push_back({nullptr, 0, nullptr, 0});

  CommandLine cmd;
  // getopt_long keeps its place in globals: 0 starts it afresh on this argv. It permutes
  // (options may follow operands) and "--" ends the options; it reports nothing itself.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading ':' makes a missing value answer ':' rather than '?', and the problem text below
    // uses that to tell the two cases apart.
    const int c = getopt_long(argc, argv, ":", table.data(), nullptr);
    if (c == -1) break;
    if (c == help || c == version) {
      out << (c == help ? HelpText(spec) : VersionText(spec)) << std::flush;
      cmd.exit_code = kExitOk;
      return cmd;
    }
    if (c >= kFirstOption && c < help) {
      const CommandOption& o = all[static_cast<size_t>(c - kFirstOption)];
      // A flag has no optarg and is stored with an empty value.
      cmd.given.emplace_back(o.name, optarg ? optarg : "");
      continue;
    }
    // A problem: which option it concerns is in optopt (one of ours, a short option
    // letter) or, for an unknown long option, the word just read.
    std::string problem;
    // For one of the table's options optopt holds its answer. ':' means its value was missing, and
    // '?' means it was given a value it does not take, as with --help=x.
    if (optopt >= kFirstOption && optopt < kFirstOption + static_cast<int>(all.size())) {
      const CommandOption& o = all[static_cast<size_t>(optopt - kFirstOption)];
      problem = "option --" + o.name + (c == ':' ? " needs a value" : " takes no value");
    } else if (optopt > 0 && optopt < 256) {
      problem = std::string("unknown option -") + static_cast<char>(optopt);
    } else {
      // The word is taken from argv just before optind and cut at '=', so --colour=red reports
      // "unknown option --colour".
      std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
      problem = "unknown option " + word.substr(0, word.find('='));
    }
    cmd.exit_code = UsageError(spec, problem, err);
    return cmd;
  }
  // getopt_long has moved the operands behind the options in their given order, so every word from
  // optind on is an operand, including those after "--".
  for (int i = optind; i < argc; ++i) cmd.operands.emplace_back(argv[i]);
  return cmd;
}

}  // namespace qnt
