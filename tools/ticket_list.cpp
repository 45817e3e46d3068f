/*
 * Reads and writes the plain ticket list that import and export use. RulesOfLotto turns a lotto
 * header into TicketListRules. TicketListReader::Read applies those rules one line at a time and
 * keeps state between calls in first_ and started_, so lines must be passed in file order and each
 * reader serves one list. Each number is checked against the ones before it as it is placed, and
 * the accepted numbers are sorted at the end. AppendTicketListLine writes the form that Read
 * accepts back, and ShownText makes pieces of a line printable inside fault messages.
 */
#include "tools/ticket_list.h"

#include <algorithm>
#include <cstdio>

#include "tickets/ticket_line.h"

namespace qnt {
namespace {

// The bound that RulesOfLotto enforces on TopNumber.
constexpr int kLargestTop = 99;
// ShownText counts characters, not bytes, against this limit; it appends "..." once a 25th
// character would follow.
constexpr size_t kMaxShown = 24;
// Capping the digits keeps the int sum below overflow: 9 digits reach at most 999999999, and a
// longer piece is given 1000 without being summed.
constexpr size_t kMaxDigits = 9;  // more digits are out of range for any lotto

// These are the same four characters that Read skips with find_first_not_of when it looks for the
// line's start.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Only ASCII letters count here, and they are used only for the column heading test.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// With a top number of 49 this gives "1..49".
std::string Range(const TicketListRules& r) {
  return "1.." + std::to_string(r.top_number);
}

// With min 6 and max 6 this gives "6"; with min 5 and max 6 it gives "5 to 6".
std::string Sizes(const TicketListRules& r) {
  if (r.min_per_ticket == r.max_per_ticket) return std::to_string(r.max_per_ticket);
  return std::to_string(r.min_per_ticket) + " to " + std::to_string(r.max_per_ticket);
}

// The length of the UTF-8 sequence of a character from U+00A0 up at `s` (0: none).
size_t PrintableSequence(std::string_view s) {
  const auto b = static_cast<uint8_t>(s[0]);
  // The lead byte sets the length: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4. ASCII
  // and continuation bytes give 0, and so does a sequence cut short by the end of `s`.
  size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || s.size() < n) return 0;
  // The mask keeps the lead byte's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three
  // and 0x07 for four.
  char32_t c = b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto t = static_cast<uint8_t>(s[i]);
    if ((t & 0xC0) != 0x80) return 0;
    c = c << 6 | (t & 0x3F);
  }
  // Overlong forms, C1 controls, surrogates and values beyond Unicode are not text.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, which is below kLeast[2], so it is overlong. C2 85 decodes to 0x85, which
  // is below 0xA0 and so is a C1 control. In both cases the byte is shown as \xNN.
  if (c < kLeast[n] || c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return n;
}

// The line number is left at 0 here; the caller fills it in because Read never knows it.
void Fault(std::vector<SourceProblem>& faults, int column, std::string what) {
  faults.push_back({0, std::move(what), column});
}

// Sorts the first `n` bytes ascending (a ticket has at most 12).
void SortNumbers(uint8_t* b, size_t n) {
  for (size_t i = 1; i < n; ++i) {
    const uint8_t v = b[i];
    size_t j = i;
    for (; j > 0 && b[j - 1] > v; --j) b[j] = b[j - 1];
    b[j] = v;
  }
}

}  // namespace

bool RulesOfLotto(const LottoHeader& lotto, TicketListRules& rules, std::string& why) {
  const int top = lotto.TopNumber.get();
  const int max = lotto.MaxPerTicket.get();
  // A MinPerTicket of 0 is read as 1.
  const int min = lotto.MinPerTicket == 0 ? 1 : lotto.MinPerTicket;
  // The rules are checked in this order and only the first one that fails is reported in `why`.
  if (top < 1 || top > kLargestTop) {
    why = "its highest number is " + std::to_string(top) + "; ticket files hold 1 to 99";
    return false;
  }
  if (max < 1 || max > 12) {
    why = "it plays " + std::to_string(max) + " numbers a ticket; ticket files hold 1 to 12";
    return false;
  }
  if (min > max) {
    why = "it plays at least " + std::to_string(min) + " but at most " + std::to_string(max) +
          " numbers a ticket";
    return false;
  }
  // The aggregate follows the struct's field order: top_number, min_per_ticket, max_per_ticket.
  rules = {top, min, max};
  return true;
}

TicketListReader::Line TicketListReader::Read(std::string_view line, TicketRecord& ticket,
                                              std::vector<SourceProblem>& faults) {
  // The byte order mark is removed only on the very first call, whatever that line holds.
  if (first_ && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  first_ = false;
  // Only one trailing CR is dropped, which is enough for lines that ended in CRLF.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  // A line made only of separators has no start and counts as blank.
  const size_t start = line.find_first_not_of(" \t,;");
  if (start == std::string_view::npos) return Line::kSkipped;
  // '#' marks a comment only when it is the first character that is not a separator.
  if (line[start] == '#') return Line::kSkipped;
  // The first line that is neither blank nor a comment decides the heading. started_ is set even
  // when that line is a ticket, so any later line holding a letter is reported as a fault instead.
  if (!started_) {
    started_ = true;
    if (std::any_of(line.begin(), line.end(), IsLetter)) return Line::kHeading;
  }

  // The numbers in their places, as the suite's check takes them.
  TicketRecord places{};
  // Pieces that are not numbers raise pieces but not numbers, so the count checks below see every
  // piece; for example, "1 x 3" counts as 3 pieces.
  int numbers = 0;  // numbers among the pieces
  int pieces = 0;
  int tooManyAt = 0;
  const size_t before = faults.size();
  for (size_t i = start; i < line.size();) {
    if (IsSeparator(line[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    const std::string_view piece = line.substr(i, end - i);
    const int column = static_cast<int>(i) + 1;
    ++pieces;
    // This records where the first extra piece starts; with a maximum of 6, the fault points at
    // the seventh piece.
    if (pieces == rules_.max_per_ticket + 1) tooManyAt = column;
    if (!std::all_of(piece.begin(), piece.end(), IsDigit)) {
      Fault(faults, column, "\"" + ShownText(piece) + "\" is not a number");
    } else if (numbers < static_cast<int>(places.size())) {
      // Leading zeros are stripped, so "007" gives 7; "000" leaves no digits, reads as 0 and is
      // shown as "0".
      const std::string_view digits =
          piece.substr(std::min(piece.find_first_not_of('0'), piece.size()));
      int value = 0;
      if (digits.size() > kMaxDigits) {
        value = 1000;
      } else {
        for (char c : digits) value = value * 10 + (c - '0');
      }
      // The value is clamped to fit a byte: 1000 becomes 255, which is still above any top number
      // up to 99, so the check below reports it.
      places[static_cast<size_t>(numbers)] = static_cast<uint8_t>(std::min(value, 255));
      const std::string shown = digits.empty() ? "0" : ShownText(digits);
      // Too small and too big share one message that names the allowed range.
      switch (CheckTicketNumber(places, numbers, rules_.top_number)) {
        case NumberFault::kTooSmall:
        case NumberFault::kTooBig:
          Fault(faults, column, shown + " is out of range " + Range(rules_));
          break;
        case NumberFault::kDuplicated:
          Fault(faults, column, shown + " is repeated");
          break;
        case NumberFault::kNone:
          break;
      }
      ++numbers;
    }
    i = end;
  }
  // Too many takes precedence over too few, and only one of the two is reported.
  if (tooManyAt > 0) {
    Fault(faults, tooManyAt,
          "too many numbers: " + std::to_string(pieces) + ", a ticket holds " + Sizes(rules_));
  } else if (pieces < rules_.min_per_ticket) {
    // A shortfall has no single place on the line, so it points at column 1.
    Fault(faults, 1,
          "too few numbers: " + std::to_string(pieces) + ", a ticket holds " + Sizes(rules_));
  }
  // Comparing with the size before this line means faults left in the vector by earlier lines
  // cannot mark this one as faulty.
  if (faults.size() > before) return Line::kFaulty;

  // Only the stored numbers are sorted; the places after them stay zero, as the header promises.
  SortNumbers(places.data(), static_cast<size_t>(numbers));
  ticket = places;
  return Line::kTicket;
}

void AppendTicketListLine(std::string& out, const TicketRecord& ticket) {
  uint8_t sorted[12];
  size_t n = 0;
  // Zero bytes are empty places and are skipped.
  for (uint8_t b : ticket) {
    if (b != 0) sorted[n++] = b;
  }
  SortNumbers(sorted, n);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    const uint8_t v = sorted[i];
    // 7 is written as "7", 42 as "42" and 105 as "105"; for example, {3,17,0,...} becomes
    // "3,17\n".
    if (v >= 100) out += static_cast<char>('0' + v / 100);
    if (v >= 10) out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
  }
  out += '\n';
}

std::string ShownText(std::string_view text) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) {
    // The test runs before each character, so text of exactly 24 characters gets no "...".
    if (chars == kMaxShown) {
      out += "...";
      break;
    }
    const auto b = static_cast<uint8_t>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
    } else if (size_t n = b >= 0x80 ? PrintableSequence(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      char hex[8];
      // Each byte is shown as a backslash, an x and two uppercase hex digits.
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    }
  }
  return out;
}

}  // namespace qnt
