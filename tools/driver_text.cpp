/*
 * Converts between a bet-slip printer driver record (SlipDriver) and a text form a user can edit.
 * Compiling runs CompileDriverFile, then CompileDriverText, then Compiler. Compiler splits the
 * text into lines of words, writes each named field into a zeroed record, and reads the Layout
 * grid. Finish then checks for missing fields, the description and BrokenDriverRules, and adds
 * warnings. Dumping walks the same record the other way, writing it in the syntax the compiler
 * reads. The two tables kByteFields and kListFields drive both directions, so a field is added or
 * renamed in one place.
 */
#include "tools/driver_text.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "kit/text/pad.h"
#include "platform/host_platform.h"
#include "platform/record_file.h"
#include "slips/driver_rules.h"

namespace qnt {
namespace {

// A one-byte field of the record that the text gives as one number.
struct ByteField {
  const char* name;
  // A pointer to member, so one table serves both the compiler's assignment (driver.*member) and
  // the dump's read of the value.
  uint8_t SlipDriver::*member;
  // Finish reports only required fields as missing; an optional field left out stays zero from the
  // constructor's memset.
  bool required;
  const char* comment;  // written behind the value by the dump
};

// The compiler matches these names in any case and the dump matches them exactly; the dump writes
// the fields in an order it lists itself.
const ByteField kByteFields[] = {
    {"NumbersPerTicket", &SlipDriver::NumbersPerTicket, true, "numbers marked per ticket (1..12)"},
    {"HighestNumber", &SlipDriver::HighestNumber, true, "highest number on the slip (at most 90)"},
    {"TicketRows", &SlipDriver::TicketRows, true, "ticket rows on a slip (1..15)"},
    {"RowsUsed", &SlipDriver::RowsUsed, false,
     "rows filled per slip (0 = all, else 2..TicketRows)"},
    {"TicketsAcross", &SlipDriver::TicketsAcross, true, "tickets side by side in a row"},
    {"LinesPerTicket", &SlipDriver::LinesPerTicket, true, "lines of a ticket's grid (1..15)"},
    {"PositionsPerLine", &SlipDriver::PositionsPerLine, true, "positions on a line (1..15)"},
    {"CellWidth", &SlipDriver::CellWidth, true,
     "dot columns a position (MarkLead + MarkDots + MarkTrail, at most 15)"},
    {"MarkLead", &SlipDriver::MarkLead, true, "blank dot columns before the mark"},
    {"MarkDots", &SlipDriver::MarkDots, true, "dot columns of the mark"},
    {"MarkTrail", &SlipDriver::MarkTrail, true, "blank dot columns after the mark"},
    {"MarkPattern", &SlipDriver::MarkPattern, true, "the 8 pins of a mark column, top pin 0x80"},
    {"PrinterGroup", &SlipDriver::PrinterGroup, true, nullptr},
    {"Margin", &SlipDriver::Margin, true, "blank dot columns at each end of a line (60 an inch)"},
    {"LineSpacing", &SlipDriver::LineSpacing, true, "between the lines of a ticket, 1/216 inch"},
    {"TicketSpacing", &SlipDriver::TicketSpacing, true, "after a ticket row, 1/216 inch"},
    {"Reserved1", &SlipDriver::Reserved1, false, nullptr},
};

// A field of several bytes that the text gives as a list of numbers.
struct ListField {
  const char* name;
  // A byte offset into the record, used with BytesOf so that a list is written and read as raw
  // bytes.
  size_t offset;
  size_t count;
  // Signed lists take -128..127 and are stored as two's complement, so -3 becomes 253; unsigned
  // lists take 0..255 and are dumped in hex.
  bool isSigned;
};

const ListField kListFields[] = {
    {"ColumnCorr", offsetof(SlipDriver, ColumnCorr), 15, true},
    {"LineGapCorr", offsetof(SlipDriver, LineGapCorr), 15, true},
    {"TicketGapCorr", offsetof(SlipDriver, TicketGapCorr), 15, true},
    {"Reserved2", offsetof(SlipDriver, Reserved2), 2, false},
    {"Reserved3", offsetof(SlipDriver, Reserved3), 20, false},
    // The 30 bytes behind the description's length byte; entry 1 is the first character.
    {"DescriptionBytes", offsetof(SlipDriver, Description) + 1, 30, false},
};

std::string Lower(std::string_view s) {
  std::string r(s);
  // The char goes through unsigned char, so bytes above 127 reach std::tolower as a non-negative
  // value.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// A number as decimal, 0x hexadecimal or 0b binary, with an optional sign.
std::optional<long> ParseNumber(std::string_view t) {
  bool neg = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  // The prefix counts only when a digit follows it, so "0x" alone stays base 10 and fails on the
  // x.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B')) {
    base = 2;
    t.remove_prefix(2);
  }
  // At most nine digits after the sign and the prefix; for example "0b11111111" gives 255 and
  // "0x100" gives 256.
  if (t.empty() || t.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : t) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    v = v * base + digit;
  }
  return neg ? -v : v;
}

// One line of text without its comment, split into words; a quoted string is one word
// (kept with its quotes).
struct Line {
  int number = 0;
  std::vector<std::string> words;
  std::string error;
};

Line SplitLine(std::string_view text, int number) {
  Line line;
  line.number = number;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // A '#' outside quotes ends the line; inside a quoted word it is kept, because the quoted
    // branch runs on to the closing quote.
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    size_t start = i;
    if (c == '"') {
      // A backslash skips the byte after it, so \" does not close the word; an escape at the very
      // end runs past the text and is reported as an unclosed quote.
      ++i;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i >= text.size()) {
        line.error = "the quoted text has no closing quotation mark";
        return line;
      }
      ++i;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
             text[i] != '#')
        ++i;
    }
    // The word keeps its quotes: Field uses the leading quote to recognise quoted text, and
    // Unquote strips the quotes.
    line.words.emplace_back(text.substr(start, i - start));
  }
  return line;
}

// The bytes of a quoted string: \" \\ and \xHH escapes (code page 437 bytes).
std::optional<std::string> Unquote(std::string_view q, std::string& error) {
  std::string out;
  // Runs from after the opening quote to before the closing one; SplitLine has already made sure
  // the closing quote exists.
  for (size_t i = 1; i + 1 < q.size(); ++i) {
    char c = q[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    ++i;
    if (i + 1 >= q.size()) break;
    if (q[i] == '"' || q[i] == '\\') {
      out.push_back(q[i]);
    } else if (q[i] == 'x' && i + 3 < q.size()) {
      std::optional<long> v = ParseNumber("0x" + std::string(q.substr(i + 1, 2)));
      if (!v) {
        error = "\\x must be followed by two hexadecimal digits";
        return std::nullopt;
      }
      out.push_back(static_cast<char>(*v));
      i += 2;
    } else {
      error = "unknown escape \\" + std::string(1, q[i]) + " (use \\\" \\\\ or \\xHH)";
      return std::nullopt;
    }
  }
  return out;
}

// The inverse of Unquote: a quote or a backslash is escaped, and a byte outside 32..126 becomes
// upper-case \xHH, so the text reads back to the same bytes.
std::string Quote(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 32 || c > 126) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Fills r_.driver while it reads, collects errors and warnings in r_, and sets r_.ok only at the
// end of Finish, when there is no error.
class Compiler {
 public:
  explicit Compiler(DriverCompileResult& r) : r_(r) {
    // Zeroing the record first makes every field, list entry and grid position that the text
    // leaves out read as 0.
    std::memset(&r_.driver, 0, sizeof r_.driver);
  }

  void Run(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t pos = 0;
    // Because of <=, the text after the last newline is one more line, so a trailing newline gives
    // an empty last line; line numbers count from 1.
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      lines.push_back(SplitLine(text.substr(pos, end - pos), ++number));
      pos = end + 1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      // A line with a split error is reported and skipped, and the rest of the text is still read,
      // so one run reports several errors.
      if (!line.error.empty()) {
        Error(line.number, line.error);
        continue;
      }
      if (line.words.empty()) continue;
      if (Lower(line.words[0]) == "layout") {
        // LayoutGrid returns the index of the last line it consumed, so the loop's ++i resumes at
        // the first line after the grid.
        i = LayoutGrid(lines, i);
        continue;
      }
      Field(line);
    }
    Finish();
  }

 private:
  void Error(int line, std::string message) { r_.errors.push_back({line, std::move(message)}); }
  void Warn(int line, std::string message) { r_.warnings.push_back({line, std::move(message)}); }

  // Remembers where a field was given; false (and an error) when it was given before.
  bool Given(const std::string& name, int line) {
    // On a repeat, emplace keeps the first line number, which the error message cites; the caller
    // then ignores the repeated line.
    auto [it, fresh] = seen_.emplace(name, line);
    if (!fresh) {
      Error(line, name + " is given twice (first on line " + std::to_string(it->second) + ")");
    }
    return fresh;
  }

  // Parses one word and checks its range, naming the field in either error; the byte fields are
  // checked here only against 0..255.
  std::optional<long> Number(const Line& line, const std::string& word, const std::string& what,
                             long lo, long hi) {
    std::optional<long> v = ParseNumber(word);
    if (!v) {
      Error(line.number, what + ": \"" + word + "\" is not a number");
      return std::nullopt;
    }
    if (*v < lo || *v > hi) {
      Error(line.number,
            what + " " + word + " is not " + std::to_string(lo) + ".." + std::to_string(hi));
      return std::nullopt;
    }
    return v;
  }

  void Field(const Line& line) {
    std::string key = Lower(line.words[0]);
    const size_t values = line.words.size() - 1;
    if (key == "description") {
      if (!Given("Description", line.number)) return;
      // values is checked first, so words[1] exists when its front is read; a word that starts
      // with a quote came from SplitLine's quoted branch, so it also ends with one.
      if (values != 1 || line.words[1].front() != '"') {
        Error(line.number, "Description takes one quoted text: Description \"Lotto 6/49\"");
        return;
      }
      std::string error;
      std::optional<std::string> s = Unquote(line.words[1], error);
      if (!s) {
        Error(line.number, "Description: " + error);
      } else if (s->size() > 30) {
        Error(line.number,
              "Description has " + std::to_string(s->size()) + " characters, at most 30");
      } else {
        // The description is kept aside rather than written into the record; Finish copies it
        // after any DescriptionBytes, which must match it.
        description_ = *s;
      }
      return;
    }
    if (key == "descriptionlength") {
      if (!Given("DescriptionLength", line.number)) return;
      if (values != 1) {
        Error(line.number, "DescriptionLength takes one number");
        return;
      }
      if (auto v = Number(line, line.words[1], "DescriptionLength", 0, 255)) length_ = *v;
      return;
    }
    for (const ByteField& f : kByteFields) {
      if (key != Lower(f.name)) continue;
      if (!Given(f.name, line.number)) return;
      if (values != 1) {
        Error(line.number, std::string(f.name) + " takes one number");
        return;
      }
      if (auto v = Number(line, line.words[1], f.name, 0, 255)) {
        r_.driver.*f.member = static_cast<uint8_t>(*v);
      }
      return;
    }
    for (const ListField& f : kListFields) {
      if (key != Lower(f.name)) continue;
      if (!Given(f.name, line.number)) return;
      // A line may give fewer entries than count; the rest stay zero.
      if (values > f.count) {
        Error(line.number, std::string(f.name) + " has " + std::to_string(values) +
                               " entries, at most " + std::to_string(f.count));
        return;
      }
      uint8_t* bytes = BytesOf(r_.driver) + f.offset;
      for (size_t n = 0; n < values; ++n) {
        // Each entry is written into the record as soon as it parses; a bad entry stops the list
        // there, and its error keeps r_.ok false.
        auto v = f.isSigned ? Number(line, line.words[n + 1], f.name, -128, 127)
                            : Number(line, line.words[n + 1], f.name, 0, 255);
        if (!v) return;
        // Keeps the entries as given, so Finish can compare DescriptionBytes with the description.
        list_bytes_[f.name].push_back(static_cast<uint8_t>(*v));
        bytes[n] = static_cast<uint8_t>(*v);
      }
      return;
    }
    Error(line.number, "unknown field \"" + line.words[0] + "\"");
  }

  // The Layout grid: the lines behind "Layout" that start with a number, one grid line each.
  size_t LayoutGrid(const std::vector<Line>& lines, size_t at) {
    const Line& head = lines[at];
    // The result is not used: a repeated Layout is reported, but its rows are still read into the
    // same grid.
    Given("Layout", head.number);
    if (head.words.size() > 1) Error(head.number, "Layout stands alone; its rows follow it");
    int k = 0;
    size_t i = at + 1;
    for (; i < lines.size(); ++i) {
      const Line& line = lines[i];
      // A line with a split error ends the grid, so the outer loop then reports that line.
      if (!line.error.empty()) break;
      if (line.words.empty()) continue;
      const std::string& first = line.words[0];
      // A row starts with a digit or a sign; any other first word ends the grid, and the outer
      // loop reads that line as a field.
      if (!(std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-' ||
            first[0] == '+'))
        break;
      if (k >= 15) {
        // The record holds 15 grid lines: the first line beyond them is named, the rest
        // of the grid is read past and filled in nowhere.
        if (k == 15) Error(line.number, "Layout has more than 15 lines");
      } else if (line.words.size() > 15) {
        // A row that is too long is reported and left out whole, but it still counts as a grid
        // line, so the rows after it keep their places.
        Error(line.number, "Layout line " + std::to_string(k + 1) + " has " +
                               std::to_string(line.words.size()) + " positions, at most 15");
      } else {
        for (size_t l = 0; l < line.words.size(); ++l) {
          std::string what = "Layout entry (line " + std::to_string(k + 1) + ", position " +
                             std::to_string(l + 1) + ")";
          // Entries are 0..90, and 0 means the position has no number.
          if (auto v = Number(line, line.words[l], what, 0, 90)) {
            r_.driver.Layout[k][l] = static_cast<uint8_t>(*v);
          }
        }
      }
      ++k;
    }
    if (k == 0) Error(head.number, "Layout has no rows of numbers");
    // i is the first line not in the grid, or the end of the text; i - 1 is the last line
    // consumed, blank lines included.
    return i - 1;
  }

  void Finish() {
    SlipDriver& d = r_.driver;
    for (const ByteField& f : kByteFields) {
      if (f.required && !seen_.count(f.name)) Error(0, std::string(f.name) + " is missing");
    }
    if (!seen_.count("Description")) Error(0, "Description is missing");
    if (!seen_.count("Layout")) Error(0, "Layout is missing");

    // The description: its length, its characters, then any bytes given behind them.
    std::vector<uint8_t>& tail = list_bytes_["DescriptionBytes"];
    // Example: Description "Lotto 6/49" with no DescriptionLength gives a length byte of 10;
    // adding DescriptionLength 40 gives 40 with the same ten characters.
    d.Description.len = static_cast<uint8_t>(length_ >= 0 ? length_ : description_.size());
    // This copy runs after Field has written any DescriptionBytes to the same place, so it
    // overwrites their first entries; the checks below make sure those entries already held the
    // description.
    std::memcpy(d.Description.chars, description_.data(), description_.size());
    // list_bytes_[] creates an empty entry when DescriptionBytes was not given, and an empty entry
    // skips both checks; a nonempty tail was given, so seen_ has its line.
    if (!tail.empty() && tail.size() < description_.size()) {
      Error(seen_["DescriptionBytes"], "DescriptionBytes must start with the description's " +
                                           std::to_string(description_.size()) + " characters");
    }
    for (size_t n = 0; n < description_.size() && n < tail.size(); ++n) {
      if (tail[n] != static_cast<uint8_t>(description_[n])) {
        Error(seen_["DescriptionBytes"],
              "DescriptionBytes entry " + std::to_string(n + 1) + " differs from the Description");
        break;
      }
    }
    // The rule checks run only on a record with no errors so far, and the warnings only on a
    // record that passed the rules.
    if (!r_.errors.empty()) return;

    for (const DriverRuleBreak& b : BrokenDriverRules(d)) {
      std::string field(b.field);
      int line = seen_.count(field) ? seen_[field] : 0;
      // RowsUsed is optional; when it was not given, its rule break is shown on the TicketRows
      // line.
      if (line == 0 && field == "RowsUsed") line = seen_["TicketRows"];
      Error(line, b.message);
    }
    if (!r_.errors.empty()) return;
    Warnings();
    r_.ok = true;
  }

  // A driver that keeps the rules but will hardly print what the user means.
  void Warnings() {
    const SlipDriver& d = r_.driver;
    // Every warning points at the Layout line, since the grid is the source of each one.
    int layoutLine = seen_["Layout"];
    // Indexed by number; Layout entries were read as 0..90, so 91 slots hold them all.
    std::vector<int> seenAt(91, 0);
    // Only the part of the grid that is printed counts here.
    for (int k = 0; k < d.LinesPerTicket; ++k) {
      for (int l = 0; l < d.PositionsPerLine; ++l) {
        int v = d.Layout[k][l];
        if (v == 0) continue;
        if (v > d.HighestNumber) {
          Warn(layoutLine, "number " + std::to_string(v) + " is above HighestNumber (" +
                               std::to_string(d.HighestNumber) + ")");
        }
        // The post-increment warns once, at a number's second position, however many more
        // positions it has.
        if (seenAt[v]++ == 1) {
          Warn(layoutLine, "number " + std::to_string(v) + " has more than one position");
        }
      }
    }
    std::string missing;
    // Every number from 1 to HighestNumber without a position is listed in one warning, for
    // example "... on the grid: 7 49".
    for (int v = 1; v <= d.HighestNumber; ++v) {
      if (!seenAt[v]) missing += (missing.empty() ? "" : " ") + std::to_string(v);
    }
    if (!missing.empty()) {
      Warn(layoutLine, "numbers without a position on the grid: " + missing);
    }
    for (int k = 0; k < 15; ++k) {
      for (int l = 0; l < 15; ++l) {
        // Only the first entry outside the printed grid is warned about, and then Warnings ends.
        if ((k >= d.LinesPerTicket || l >= d.PositionsPerLine) && d.Layout[k][l] != 0) {
          Warn(layoutLine, "Layout entry (line " + std::to_string(k + 1) + ", position " +
                               std::to_string(l + 1) + ") lies outside the grid that is printed");
          return;
        }
      }
    }
  }

  DriverCompileResult& r_;
  std::map<std::string, int> seen_;  // field name -> line it was given on
  // The entries of each list field as they were given, keyed by field name.
  std::map<std::string, std::vector<uint8_t>> list_bytes_;
  std::string description_;
  // -1 means DescriptionLength was not given, and Finish then uses the size of the description
  // text.
  long length_ = -1;
};

// The text padded with blanks to `width`, and followed by at least one blank.
std::string Pad(std::string_view s, size_t width) {
  return PadRight(std::string(s) + ' ', width);
}

std::string Hex(uint8_t v) {
  static const char* hex = "0123456789ABCDEF";
  // Two upper-case digits after 0x; for example, 128 gives 0x80.
  return std::string("0x") + hex[v >> 4] + hex[v & 15];
}

// The entries of a list worth writing: at least `shown`, and up to the last nonzero one.
size_t ListLength(const uint8_t* bytes, size_t count, size_t shown) {
  // Example: with 15 entries, shown 10 and the last nonzero entry at 13, the result is 13; an
  // all-zero list with shown 0 gives 0, which callers read as nothing to write.
  size_t n = std::min(shown, count);
  for (size_t i = count; i > n; --i) {
    if (bytes[i - 1] != 0) return i;
  }
  return n;
}

std::string ListLine(const char* name, const uint8_t* bytes, size_t n, bool isSigned, bool hex) {
  std::string out = Pad(name, 17);
  for (size_t i = 0; i < n; ++i) {
    // Signed bytes go through int8_t, so 253 shows as -3; decimal values are right-aligned in
    // three columns, and hex values are not padded.
    std::string v =
        hex ? Hex(bytes[i]) : std::to_string(isSigned ? static_cast<int8_t>(bytes[i]) : bytes[i]);
    out += (i ? " " : "") + (hex ? v : std::string(v.size() < 3 ? 3 - v.size() : 0, ' ') + v);
  }
  return out + "\n";
}

std::string PinPicture(uint8_t pattern) {
  std::string s;
  // Bit 7, the top pin, comes first, so 0x81 gives "#......#".
  for (int bit = 7; bit >= 0; --bit) s += (pattern >> bit) & 1 ? '#' : '.';
  return s;
}

}  // namespace

DriverCompileResult CompileDriverText(std::string_view text) {
  DriverCompileResult r;
  Compiler(r).Run(text);
  return r;
}

std::string DumpDriverText(const SlipDriver& d) {
  std::ostringstream o;
  o << "# QUINTRA bet-slip printer driver (compile with: qntdrv compile THIS.drv NAME._R_)\n";
  // Rule breaks are written as comments and the dump carries on, so a record the module refuses
  // can still be read and corrected.
  for (const DriverRuleBreak& b : BrokenDriverRules(d)) {
    o << "# REFUSED by the module: " << b.message << "\n";
  }
  const uint8_t* bytes = BytesOf(d);
  // At most 30 characters are taken, whatever the length byte says.
  std::string desc(d.Description.chars, std::min<size_t>(d.Description.len, 30));
  o << Pad("Description", 17) << Quote(desc) << "\n";
  // A length byte above 30 is kept through DescriptionLength, because the quoted text alone would
  // compile to a length of at most 30.
  if (d.Description.len > 30) o << Pad("DescriptionLength", 17) << int(d.Description.len) << "\n";
  const uint8_t* descBytes = bytes + offsetof(SlipDriver, Description) + 1;
  // Nonzero bytes behind the description are dumped in hex with the description's own characters
  // in front, as Finish requires of DescriptionBytes.
  size_t descN = ListLength(descBytes, 30, desc.size());
  if (descN > desc.size()) {
    o << "# The bytes behind the description, kept as the file has them\n"
      << ListLine("DescriptionBytes", descBytes, descN, false, true);
  }

  auto field = [&](const char* name) {
    for (const ByteField& f : kByteFields) {
      if (std::strcmp(f.name, name) != 0) continue;
      uint8_t v = d.*f.member;
      std::string value = f.member == &SlipDriver::MarkPattern ? Hex(v) : std::to_string(v);
      std::string comment = f.comment ? f.comment : "";
      if (f.member == &SlipDriver::MarkPattern) comment += "  " + PinPicture(v);
      if (f.member == &SlipDriver::PrinterGroup) {
        // Shows the range and the group name; above 3, only the range is shown.
        comment = "0..3: " + std::string(PrinterGroupOf(v).GroupName);
        while (!comment.empty() && comment.back() == ' ') comment.pop_back();
        if (v > 3) comment = "0..3";
      }
      o << Pad(name, 17) << Pad(value, 6);
      if (!comment.empty()) o << "# " << comment;
      o << "\n";
    }
  };

  o << "\n# The bet slip\n";
  // A name that is not in kByteFields makes field() write nothing.
  for (const char* n : {"NumbersPerTicket", "HighestNumber", "TicketRows", "RowsUsed",
                        "TicketsAcross", "LinesPerTicket", "PositionsPerLine"})
    field(n);
  o << "\n# The mark printed on a position\n";
  for (const char* n : {"CellWidth", "MarkLead", "MarkDots", "MarkTrail", "MarkPattern"}) field(n);
  o << "\n# The printer\n";
  for (const char* n : {"PrinterGroup", "Margin", "LineSpacing", "TicketSpacing"}) field(n);

  // The grid: the lines and positions that are printed, and any further nonzero entries.
  int rows = std::min<int>(d.LinesPerTicket, 15), cols = std::min<int>(d.PositionsPerLine, 15);
  for (int k = 0; k < 15; ++k) {
    for (int l = 0; l < 15; ++l) {
      if (d.Layout[k][l] != 0) {
        rows = std::max(rows, k + 1);
        cols = std::max(cols, l + 1);
      }
    }
  }
  // At least one row and one column, because the compiler refuses a Layout with no rows.
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  o << "\n# The number printed at each position of a ticket, one grid line a row (0 = none)\n"
    << "Layout\n";
  for (int k = 0; k < rows; ++k) {
    std::string row = " ";
    for (int l = 0; l < cols; ++l) {
      std::string v = std::to_string(d.Layout[k][l]);
      // Each entry takes four columns; a byte has at most three digits, so the padding is at least
      // one blank.
      row += std::string(4 - v.size(), ' ') + v;
    }
    o << row << "\n";
  }

  o << "\n# Corrections: dot columns added (+) or removed (-) at each position; spacing\n"
    << "# after each line of a ticket and after each ticket row, in 1/216 inch\n";
  auto list = [&](const char* name, size_t shown) {
    for (const ListField& f : kListFields) {
      if (std::strcmp(f.name, name) != 0) continue;
      const uint8_t* b = bytes + f.offset;
      // Each correction list shows at least the entries the printed grid uses, plus any nonzero
      // entry past them.
      size_t n = ListLength(b, f.count, shown);
      if (n > 0) o << ListLine(f.name, b, n, f.isSigned, !f.isSigned);
    }
  };
  list("ColumnCorr", d.PositionsPerLine);
  list("LineGapCorr", d.LinesPerTicket);
  list("TicketGapCorr", static_cast<size_t>(EffectiveRowsUsed(d)));

  bool reserved =
      d.Reserved1 != 0 || ListLength(d.Reserved2, 2, 0) || ListLength(d.Reserved3, 20, 0);
  if (reserved) {
    o << "\n# Bytes of no meaning to the module, kept as the file has them\n";
    if (d.Reserved1) field("Reserved1");
    list("Reserved2", 0);
    list("Reserved3", 0);
  }
  return o.str();
}

bool CompileDriverFile(const std::string& src, const std::string& out, std::string& report) {
  // Reading the file as bytes keeps CR bytes, which SplitLine treats as blanks.
  std::ifstream in(src, std::ios::binary);
  if (!in) {
    report = src + ": cannot be read\n";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DriverCompileResult r = CompileDriverText(text);
  // The report lists the errors and the warnings whether or not compiling succeeded; the output
  // file is written only when r.ok.
  report = FormatProblems(src, r.errors, "error") + FormatProblems(src, r.warnings, "warning");
  if (!r.ok) return false;
  // The output is a path named on the command line, taken as spelt.
  HostPlatform files(".", HostPlatform::Names::kExact);
  if (ReplaceFile(files, out, &r.driver, sizeof r.driver) != 0) {
    report += out + ": cannot be written\n";
    return false;
  }
  return true;
}

bool DumpDriverFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    text = path + ": cannot be read\n";
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A shorter file is refused; a longer one is dumped from its leading record, with a note put in
  // front of the text.
  if (bytes.size() < sizeof(SlipDriver)) {
    text = path + ": " + std::to_string(bytes.size()) + " bytes, a driver file has " +
           std::to_string(sizeof(SlipDriver)) + "\n";
    return false;
  }
  SlipDriver d;
  std::memcpy(&d, bytes.data(), sizeof d);
  text = DumpDriverText(d);
  if (bytes.size() > sizeof d) {
    text = "# " + path + " has " + std::to_string(bytes.size()) +
           " bytes; only its first 340 are the driver\n" + text;
  }
  return true;
}

}  // namespace qnt
