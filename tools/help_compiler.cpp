/*
 * Parses help source line by line into a HelpBook and turns a help file image back into source.
 * Parser::Run splits the source and drives a three-state machine (outside a topic, in its header
 * lines, in its text), calling StartTopic, TextLine and EndTopic; TextLine turns markup into the
 * control bytes of the topic text, and EndTopic checks braces, pages and cross-reference counts.
 * Cross-reference targets are gathered from all topics and checked only after every number is
 * known. DumpHelpFile goes the other way through TextToSource and NameToSource, escaping whatever
 * the parser would read differently.
 */
#include "tools/help_compiler.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace qnt {
namespace {

// kPageRows and kLineCols are the rows of a page and the columns of a line the help window shows;
// in the parser the three limits after them only raise warnings and the text is kept whole.
constexpr int kPageRows = 21;
constexpr int kLineCols = 76;
constexpr int kMaxPages = 20;
constexpr int kMaxXrefs = 50;
constexpr int kMaxLevels = 4;

// Splits on LF and drops one CR before it, so LF and CR LF sources give the same lines; a final
// line break adds no empty line, since the loop ends at the string's end. Example: "a\r\nb\n"
// gives "a" and "b"; an empty source gives no lines.
std::vector<std::string_view> SplitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find('\n', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view line = s.substr(i, j - i);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    i = j + 1;
  }
  return lines;
}

// -1 for any character that is not a hexadecimal digit; callers test both digits for >= 0 before
// using either.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Formats a byte as the four characters \xHH with upper-case digits; TextLine takes substr(2) of
// it to quote only the two digits.
std::string Hex(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  return buf;
}

// One topic being read from the source.
struct TopicParse {
  HelpTopic topic;
  int line = 0;                // of its .topic line
  // Each element is the level byte that opened the brace, written again when it closes; openLines
  // runs parallel so an unclosed brace is reported where it opened.
  std::vector<uint8_t> open;   // closing bytes of the open braces
  std::vector<int> openLines;  // where each was opened
  // Set when a line ends in \f, so the next line adds no line-break byte; firstLine keeps the
  // topic's first line from starting with one.
  bool lineEndsInPageBreak = false;
  bool firstLine = true;
  std::vector<std::pair<int, int>> xrefs;  // (line, target)
};

class Parser {
 public:
  HelpCompileResult Run(std::string_view source);

 private:
  void Error(int line, std::string m) { r_.errors.push_back({line, std::move(m)}); }
  void Warn(int line, std::string m) { r_.warnings.push_back({line, std::move(m)}); }
  void StartTopic(int line, std::string_view rest);
  void TextLine(int line, std::string_view text);
  void EndTopic(int line);
  bool Unescape(int line, std::string_view s, std::string& out);

  HelpCompileResult r_;
  TopicParse cur_;
  // Cross-references of all topics are kept here so that a target defined later in the source is
  // not reported as missing; numbers_ holds the numbers already defined, serving both the
  // duplicate check and that final check.
  std::vector<std::pair<int, int>> xrefs_;  // (line, target) of every topic
  std::vector<int> index_lines_;
  enum { kOutside, kHeader, kText } state_ = kOutside;
  std::set<int> numbers_;
};

bool Parser::Unescape(int line, std::string_view s, std::string& out) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < s.size() && s[i + 1] == 'x' && HexDigit(s[i + 2]) >= 0 &&
               HexDigit(s[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 2]) << 4 | HexDigit(s[i + 3]));
      i += 3;
    } else {
      Error(line, "unknown escape in a name (use \\\\ or \\xHH)");
      return false;
    }
  }
  return true;
}

void Parser::StartTopic(int line, std::string_view rest) {
  cur_ = TopicParse{};
  cur_.line = line;
  state_ = kHeader;
  size_t i = 0;
  long n = 0;
  // The loop stops once n exceeds 65535, so a long digit string cannot overflow; "700000" stops at
  // 70000 with a digit left, and the test below rejects it.
  while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && n <= 65535)
    n = n * 10 + (rest[i++] - '0');
  // Only digits followed by the end or one blank pass; "12a" fails on the 'a'. On error the topic
  // still gets number 0 and its lines are parsed, so their problems are reported too.
  if (i == 0 || n < 1 || n > 65535 || (i < rest.size() && rest[i] != ' ')) {
    Error(line, "a topic needs a number from 1 to 65535: .topic NUMBER [NAME]");
    n = 0;
  } else if (!numbers_.insert(static_cast<int>(n)).second) {
    Error(line, "topic " + std::to_string(n) + " is defined twice");
  }
  cur_.topic.number = static_cast<int>(n);
  // The name is everything after the single blank; with no blank the name stays unset, which
  // differs from an empty name (".topic 5 ").
  if (i < rest.size()) {
    std::string name;
    if (Unescape(line, rest.substr(i + 1), name)) {
      if (name.size() > 127) {
        Error(line, "a topic name has at most 127 characters");
        name.resize(127);
      }
      cur_.topic.name = name;
    }
  }
}

void Parser::TextLine(int line, std::string_view s) {
  std::string& t = cur_.topic.text;
  // A line-break byte goes between lines, never after the last, and not after a line ended by \f,
  // whose page byte takes its place.
  if (!cur_.firstLine && !cur_.lineEndsInPageBreak) t += static_cast<char>(kHelpLine);
  cur_.firstLine = false;
  cur_.lineEndsInPageBreak = false;
  // Counts characters the window shows, for the column warning; \f starts a new page and so
  // restarts the count.
  int shown = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    uint8_t u = static_cast<uint8_t>(c);
    if (c == '\\') {
      char n = i + 1 < s.size() ? s[i + 1] : '\0';
      if (n == '\\' || n == '{' || n == '}' || n == '.') {
        t += n;
        ++shown;
        ++i;
      } else if (n == 'f') {
        t += static_cast<char>(kHelpPage);
        ++i;
        // After ++i, i + 1 == size means the 'f' was the line's last character.
        if (i + 1 == s.size()) cur_.lineEndsInPageBreak = true;
        shown = 0;
      } else if (n == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 &&
                 HexDigit(s[i + 3]) >= 0) {
        t += static_cast<char>(HexDigit(s[i + 2]) << 4 | HexDigit(s[i + 3]));
        ++shown;
        i += 3;
      } else {
        // The backslash is dropped and the next character is handled normally in the next pass.
        Error(line, "unknown escape: use \\\\, \\{, \\}, \\., \\f or \\xHH");
      }
    } else if (c == '{') {
      // The tag runs from after '{' to the first ':' in the line; with no colon it is empty and
      // the brace is rejected.
      size_t colon = s.find(':', i);
      std::string_view tag =
          colon == std::string_view::npos ? std::string_view() : s.substr(i + 1, colon - i - 1);
      uint8_t level = 0;
      if (tag == "1" || tag == "2" || tag == "3" || tag == "5") {
        level = static_cast<uint8_t>(tag[0] - '0');
        t += static_cast<char>(level);
      } else if (tag.size() >= 2 && tag[0] == '#' &&
                 tag.find_first_not_of("0123456789", 1) == std::string_view::npos &&
                 tag.size() <= 6 && std::stol(std::string(tag.substr(1))) <= 65535) {
        int target = static_cast<int>(std::stol(std::string(tag.substr(1))));
        level = kHelpXrefText;
        t += static_cast<char>(kHelpXref);
        t += static_cast<char>(target & 0xFF);
        t += static_cast<char>(target >> 8);
        t += static_cast<char>(kHelpXrefText);
        cur_.xrefs.emplace_back(line, target);
      } else {
        Error(line, "'{' starts {1:, {2:, {3:, {5: or {#TOPIC: (write \\{ for a brace)");
        // Only the '{' is dropped; the tag and colon are then read as plain text.
        continue;
      }
      cur_.open.push_back(level);
      cur_.openLines.push_back(line);
      // Warns once, when the fifth level opens; the bytes are still written.
      if (cur_.open.size() == kMaxLevels + 1)
        Warn(line, "a fifth emphasis level is not shown (at most 4 are open at once)");
      // The loop's ++i then resumes just after the colon.
      i = colon;
    } else if (c == '}') {
      if (cur_.open.empty()) {
        Error(line, "'}' closes nothing (write \\} for a brace)");
        continue;
      }
      t += static_cast<char>(cur_.open.back());
      cur_.open.pop_back();
      cur_.openLines.pop_back();
    } else if (u < 32 || u == 127) {
      // The byte is reported and left out of the text.
      Error(line, std::string(c == '\t' ? "a tab" : "a control character") +
                      " in the text: write \\x" + Hex(u).substr(2) + " or blanks");
    } else {
      t += c;
      ++shown;
    }
  }
  if (shown > kLineCols)
    Warn(line, "the line shows " + std::to_string(shown) + " characters; only the first " +
                   std::to_string(kLineCols) + " are seen");
}

// Pages the help window lays a text out in (without its limit).
int CountPages(std::string_view t) {
  // Follows the window's layout: a line break moves down a row and after kPageRows rows starts a
  // page; \f starts one only when the page holds something; the two bytes after kHelpXref are a
  // topic number; bytes up to kHelpXrefText show nothing. last keeps the page of the latest shown
  // character, so trailing empty pages do not count: "a" followed by 21 line breaks is one page.
  int page = 0, row = 0, col = 0, last = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(t[i]);
    if (b == kHelpLine) {
      col = 0;
      if (++row >= kPageRows) ++page, row = 0;
    } else if (b == kHelpPage) {
      if (row || col) ++page, row = 0, col = 0;
    } else if (b == kHelpXref) {
      i += 2;
    } else if (b > kHelpXrefText) {
      ++col;
      last = page;
    }
  }
  return last + 1;
}

void Parser::EndTopic(int line) {
  // Only the line of the innermost open brace is named, with the count of all still open.
  if (!cur_.open.empty())
    Error(cur_.openLines.back(), std::to_string(cur_.open.size()) +
                                     " brace(s) opened here or before are not closed by .end");
  int pages = CountPages(cur_.topic.text);
  if (pages > kMaxPages)
    Warn(line, "topic " + std::to_string(cur_.topic.number) + " has " + std::to_string(pages) +
                   " pages; only the first " + std::to_string(kMaxPages) + " can be shown");
  if (cur_.xrefs.size() > kMaxXrefs)
    Warn(cur_.xrefs[kMaxXrefs].first, "only the first " + std::to_string(kMaxXrefs) +
                                          " cross-references of a topic can be selected");
  // The topic is kept even after errors; r_.ok decides at the end whether the book is used.
  r_.book.topics.push_back(cur_.topic);
  xrefs_.insert(xrefs_.end(), cur_.xrefs.begin(), cur_.xrefs.end());
  state_ = kOutside;
}

HelpCompileResult Parser::Run(std::string_view source) {
  std::vector<std::string_view> lines = SplitLines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    std::string_view s = lines[i];
    if (state_ == kOutside) {
      // '#' comments and blank lines are skipped only outside topics; inside one they are text.
      if (s.empty() || s[0] == '#' || s.find_first_not_of(' ') == std::string_view::npos) continue;
      if (s == ".topic" || s.substr(0, 7) == ".topic ") {
        StartTopic(line, s.size() > 7 ? s.substr(7) : std::string_view());
      } else {
        Error(line, "text outside a topic: start one with .topic NUMBER NAME");
      }
      continue;
    }
    if (s == ".end") {
      EndTopic(line);
      continue;
    }
    // A .topic inside a topic ends the current one with an error and starts the new one, so one
    // missing .end does not swallow the rest of the source.
    if (s.substr(0, 7) == ".topic " || s == ".topic") {
      Error(line, "topic " + std::to_string(cur_.topic.number) + " is not ended by .end");
      EndTopic(line);
      StartTopic(line, s.size() > 7 ? s.substr(7) : std::string_view());
      continue;
    }
    // Dot lines are commands only before the first text line; after it they reach TextLine as
    // text, apart from .end and .topic.
    if (state_ == kHeader && !s.empty() && s[0] == '.') {
      if (s == ".index") {
        if (cur_.topic.searchable) {
          Error(line, "topic " + std::to_string(cur_.topic.number) + " is in the index already");
        } else {
          cur_.topic.searchable = true;
          // Index entries keep the order of their .index lines in the source.
          r_.book.index.push_back(cur_.topic.number);
          index_lines_.push_back(line);
          if (!cur_.topic.name) Error(line, "a topic in the index needs a name");
        }
      } else {
        Error(line, "unknown line: " + std::string(s) +
                        " (write \\. for a text line that starts with a dot)");
      }
      continue;
    }
    // The first text line switches the topic to kText for good.
    state_ = kText;
    TextLine(line, s);
  }
  // An open topic at the end is reported on the last line and still ended, so its checks run.
  if (state_ != kOutside) {
    Error(static_cast<int>(lines.size()),
          "topic " + std::to_string(cur_.topic.number) + " is not ended by .end");
    EndTopic(static_cast<int>(lines.size()));
  }
  // Target 0 opens the index and is never reported; missing targets are warnings, so the file is
  // still written.
  for (auto& [line, target] : xrefs_)
    if (target != 0 && !numbers_.count(target))
      Warn(line, "the cross-reference leads to topic " + std::to_string(target) +
                     ", which is not defined");
  // Reported only when nothing else was, to avoid a redundant error.
  if (r_.book.topics.empty() && r_.errors.empty()) Error(0, "the source defines no topic");
  r_.ok = r_.errors.empty();
  // Run moves its result out, so each Parser runs once; ParseHelpSource builds a fresh one for
  // every call.
  return std::move(r_);
}

// The source form of one topic's text (up to its end byte). Emphasis and cross-reference
// bytes become braces where they open and close levels the way the help window reads
// them; bytes the window ignores or leaves open are written as \xHH, so the source
// compiles back to the same bytes.
std::string TextToSource(std::string_view t) {
  // The first pass tags each byte: kHead for a cross-reference byte and kRaw for its two number
  // bytes; an emphasis byte equal to the one on top of the stack closes it, else it opens, or is
  // raw when kMaxLevels are open. Openers never matched are written as \xHH in the second pass,
  // since an unclosed brace would not compile.
  size_t n = t.size();
  enum Kind : uint8_t { kPlain, kOpen, kClose, kRaw, kHead };
  std::vector<uint8_t> kind(n, kPlain);
  std::vector<bool> matched(n, false);
  std::vector<size_t> stack;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = static_cast<uint8_t>(t[i]);
    if (b == kHelpXref) {
      // A cross-reference byte with fewer than two bytes after it is written raw together with
      // those bytes.
      if (i + 2 >= n) {
        for (size_t j = i; j < n; ++j) kind[j] = kRaw;
        break;
      }
      kind[i] = kHead;
      kind[i + 1] = kind[i + 2] = kRaw;
      i += 2;
    } else if (b == kHelpEmph1 || b == kHelpEmph2 || b == kHelpEmph3 || b == kHelpXrefText) {
      if (!stack.empty() && static_cast<uint8_t>(t[stack.back()]) == b) {
        kind[i] = kClose;
        matched[stack.back()] = true;
        stack.pop_back();
      } else if (stack.size() < kMaxLevels) {
        kind[i] = kOpen;
        stack.push_back(i);
      } else {
        kind[i] = kRaw;
      }
    }
  }
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = static_cast<uint8_t>(t[i]);
    bool start = lineStart;
    lineStart = false;
    if (kind[i] == kHead) {
      // {#N: is written only for the exact pattern the parser produces: the number bytes followed
      // by an opening kHelpXrefText that gets closed; otherwise the three bytes become escapes.
      if (i + 3 < n && t[i + 3] == kHelpXrefText && kind[i + 3] == kOpen && matched[i + 3]) {
        int target = static_cast<uint8_t>(t[i + 1]) | static_cast<uint8_t>(t[i + 2]) << 8;
        out += "{#" + std::to_string(target) + ":";
        i += 3;
      } else {
        out += Hex(b) + Hex(static_cast<uint8_t>(t[i + 1])) + Hex(static_cast<uint8_t>(t[i + 2]));
        i += 2;
      }
      continue;
    }
    if (kind[i] == kOpen && matched[i]) {
      // The tag is the level byte's decimal value, which the parser turns back into the same byte.
      out += "{" + std::to_string(b) + ":";
    } else if (kind[i] == kClose) {
      out += "}";
    } else if (kind[i] != kPlain) {
      out += Hex(b);
    } else if (b == kHelpLine) {
      out += "\n";
      lineStart = true;
    } else if (b == kHelpPage) {
      // The parser reads \f at a line's end as replacing the line break, so only the page byte
      // comes back.
      out += "\\f\n";
      lineStart = true;
    } else if (b == '\\' || b == '{' || b == '}') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '.' && start) {
      out += "\\.";
    } else if (b < 32 || b >= 127) {
      out += Hex(b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Where a topic's end byte stands (the bytes of a cross-reference's topic number may be 0).
size_t EndOfText(std::string_view t) {
  // The two number bytes after a cross-reference byte are skipped, so a number byte equal to
  // kHelpEnd does not end the text early; with no end byte the whole text counts.
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == kHelpXref)
      i += 2;
    else if (t[i] == kHelpEnd)
      return i;
  }
  return t.size();
}

std::string NameToSource(std::string_view name) {
  std::string out;
  for (char c : name) {
    uint8_t b = static_cast<uint8_t>(c);
    if (c == '\\')
      out += "\\\\";
    else if (b < 32 || b >= 127)
      out += Hex(b);
    else
      out += c;
  }
  return out;
}

}  // namespace

HelpCompileResult ParseHelpSource(std::string_view source) {
  return Parser().Run(source);
}

HelpCompileResult CompileHelpSource(std::string_view source) {
  HelpCompileResult r = ParseHelpSource(source);
  if (!r.ok) return r;
  std::string error;
  if (!WriteHelpFile(r.book, r.image, error)) {
    r.errors.push_back({0, error});
    r.ok = false;
    r.image.clear();
  }
  return r;
}

bool DumpHelpFile(const std::string& image, std::string& source, std::string& error) {
  source.clear();
  HelpFile f;
  if (int e = f.OpenBytes(image); e != 0) {
    error = e == kHelpBadFormat ? "not a help file (no OPH1 header, or tables beyond its end)"
                                : "cannot read the help file (error " + std::to_string(e) + ")";
    return false;
  }
  const HelpHeader& h = f.Header();
  std::vector<HelpIndexEntry> index;
  std::string notes;
  if (int e = f.ReadIndex(index); e != 0)
    notes += "# the topic index cannot be read (error " + std::to_string(e) + ")\n";
  // Topics in the index come first, in its order; then the others by number.
  std::vector<int> order;
  std::set<int> inIndex;
  for (size_t i = 0; i < index.size(); ++i) {
    int t = index[i].topic;
    // Out-of-range and repeated entries become '#' notes at the top and are left out, so each
    // topic gets at most one .index line.
    if (t < 1 || t > h.topics) {
      notes += "# index entry " + std::to_string(i + 1) + " names topic " + std::to_string(t) +
               ", which the file lacks\n";
    } else if (!inIndex.insert(t).second) {
      notes +=
          "# index entry " + std::to_string(i + 1) + " repeats topic " + std::to_string(t) + "\n";
    } else {
      order.push_back(t);
    }
  }
  // Topics outside the index follow by number; numbers the file lacks are skipped below on
  // kHelpNoTopic.
  for (int t = 1; t <= h.topics; ++t)
    if (!inIndex.count(t)) order.push_back(t);
  // The notes stand before the first .topic, where '#' lines are comments.
  source = "# Help source written back from a help file by qnthelp dump.\n" + notes + "\n";
  for (int t : order) {
    std::string_view text;
    int e = f.LoadTopic(t, text);
    if (e == kHelpNoTopic) continue;
    if (e != 0) {
      source +=
          "# topic " + std::to_string(t) + " cannot be read (error " + std::to_string(e) + ")\n\n";
      continue;
    }
    std::string body(text.substr(0, EndOfText(text)));
    // A topic without a name and one with an empty name differ only in the offset table.
    size_t at = h.NameOffsetsAt() + 2 * (t - 1);
    // The name offset is read straight from the image, low byte first; kNoName gives ".topic N"
    // with no blank, while an empty name gives ".topic N " with one, which the parser reads back
    // as an empty name.
    bool hasName = (static_cast<uint8_t>(image[at]) | static_cast<uint8_t>(image[at + 1]) << 8) !=
                   HelpHeader::kNoName;
    std::string name;
    if (hasName && f.TopicName(t, name) != 0) {
      source += "# the name of topic " + std::to_string(t) + " cannot be read\n";
      hasName = false;
    }
    source += ".topic " + std::to_string(t);
    if (hasName) source += " " + NameToSource(name);
    source += "\n";
    if (inIndex.count(t)) source += ".index\n";
    source += TextToSource(body) + "\n.end\n\n";
  }
  return true;
}

}  // namespace qnt
