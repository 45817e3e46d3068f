#pragma once
// The help compiler: turns the readable help source of the suite into QNT.HLP, and any
// QNT.HLP back into source.
//
// Source form (one topic after the other; '#' lines between topics are comments):
//
//   .topic 51 The Ticket Form      number 1..65535 and the name (none: the topic has no name)
//   .index                         the topic is an entry of the topic index, in this order
//   Text lines of the topic ...    one line break between lines
//   .end
//
// Markup in the text:
//   {1:text} {2:text} {3:text}   emphasis 1..3 (they nest, at most 4 levels show)
//   {#6:text}                    a cross-reference to topic 6 ({#0:...} opens the index)
//   {5:text}                     text in the cross-reference attribute, leading nowhere
//   \f                           page break; at the end of a line it replaces the line break
//   \\ \{ \} \.                  a backslash, braces, a dot (needed at the start of a line)
//   \xHH                         any byte, by its hexadecimal value
// Characters are code page 437 bytes; tabs and other control characters must be escaped.
#include <string>
#include <string_view>
#include <vector>

#include "common/help_file_writer.h"
#include "tools/source_problem.h"

namespace qnt {

using HelpSourceProblem = SourceProblem;

struct HelpCompileResult {
  bool ok = false;
  HelpBook book;
  std::string image;  // the QNT.HLP bytes when ok
  std::vector<HelpSourceProblem> errors;
  std::vector<HelpSourceProblem> warnings;  // lines cut at 76 columns, pages beyond 20 ...
};

// Parses the source into topics (no file image).
HelpCompileResult ParseHelpSource(std::string_view source);
// Parses and writes the file image.
HelpCompileResult CompileHelpSource(std::string_view source);

// The source form of a help file image; false with a message when it cannot be read.
bool DumpHelpFile(const std::string& image, std::string& source, std::string& error);

}  // namespace qnt
