#include "platform/printout/printer_stream.h"

#include <algorithm>
#include <array>

namespace qnt {
namespace {

constexpr uint8_t kEsc = 27;
constexpr int kTabColumns = 8 * kCharColumns;

// What one command of the stream does.
enum class Op {
  kGraphics,  // `columns` dot columns from byte `data` on
  kAdvance,   // line advance := `value`
  kReset,     // the printer's reset, the end of a load
  kReturn,
  kLineFeed,
  kFormFeed,
  kTab,
  kChar,     // text character `value`
  kIgnored,  // puts nothing on the paper
};

struct Command {
  Op op = Op::kIgnored;
  size_t length = 1;  // bytes the command takes, its data included (at least 1)
  size_t data = 0;
  int columns = 0;
  int value = 0;
  std::string problem;  // what the printer model cannot follow, "" for nothing
};

uint8_t ByteAt(std::string_view b, size_t i) {
  return i < b.size() ? static_cast<uint8_t>(b[i]) : 0;
}

// A graphics command of `header` bytes announcing `count` columns at `at`.
Command Graphics(std::string_view b, size_t at, size_t header, int count) {
  Command c;
  c.op = Op::kGraphics;
  c.data = std::min(at + header, b.size());
  const size_t have = b.size() - c.data;
  c.columns = count;
  if (have < static_cast<size_t>(count)) {
    c.problem =
        "graphics of " + std::to_string(count) + " columns end after " + std::to_string(have);
    c.columns = static_cast<int>(have);
  }
  c.length = c.data - at + static_cast<size_t>(c.columns);
  return c;
}

Command Escape(std::string_view b, size_t i) {
  Command c;
  if (i + 1 >= b.size()) {
    c.problem = "a lone ESC at the end";
    return c;
  }
  const uint8_t cmd = ByteAt(b, i + 1);
  switch (cmd) {
    case '*': {
      c = Graphics(b, i, 5, ByteAt(b, i + 3) | ByteAt(b, i + 4) << 8);
      const int mode = ByteAt(b, i + 2);
      if (mode != 0) {
        std::string note = "ESC * mode " + std::to_string(mode) + " drawn at 60 dots an inch";
        c.problem = c.problem.empty() ? note : note + "; " + c.problem;
      }
      return c;
    }
    case 'K':
    case 'Y':
      return Graphics(b, i, 4, ByteAt(b, i + 2) | ByteAt(b, i + 3) << 8);
    case 'S':
      return Graphics(b, i, 2, kLineColumns);
    case '3':
      if (i + 2 >= b.size()) {
        c.length = 2;
        c.problem = "ESC 3 without its count at the end";
        return c;
      }
      c.op = Op::kAdvance;
      c.value = ByteAt(b, i + 2);
      c.length = 3;
      return c;
    case '@':
      c.op = Op::kReset;
      c.length = 2;
      return c;
    case 'c':
      c.op = Op::kReset;
      c.length = std::min<size_t>(3, b.size() - i);
      return c;
    default:
      c.length = 2;
      c.problem = "unknown sequence ESC " + std::to_string(cmd) + " at byte " + std::to_string(i);
      return c;
  }
}

// The command that starts at byte i.
Command Next(std::string_view b, size_t i) {
  const uint8_t byte = ByteAt(b, i);
  Command c;
  switch (byte) {
    case kEsc:
      return Escape(b, i);
    case '\r':
      c.op = Op::kReturn;
      return c;
    case '\n':
      c.op = Op::kLineFeed;
      return c;
    case '\f':
      c.op = Op::kFormFeed;
      return c;
    case '\t':
      c.op = Op::kTab;
      return c;
    default:
      if (byte >= 32 && byte != 127) {
        c.op = Op::kChar;
        c.value = byte;
      }
      return c;
  }
}

}  // namespace

PrintedPaper ReadPrinterStream(std::string_view b, const PaperOptions& options) {
  PrintedPaper p;
  const int pageLength = std::max(1, options.pageLength);
  int page = 0, x = 0, y = 0, advance = kDefaultAdvance, lastPage = 0;
  std::array<bool, 256> controlNoted{};
  // A line feed after which a line would not fit above the foot of the page starts the next
  // page at its top, as a sheet of paper takes a line it has no room for.
  auto lineFeed = [&] {
    y += advance;
    if (y + kPins * kPinPitch > pageLength) {
      ++page;
      y = 0;
    }
  };

  for (size_t i = 0; i < b.size();) {
    const Command c = Next(b, i);
    if (!c.problem.empty()) p.problems.push_back(c.problem);
    switch (c.op) {
      case Op::kGraphics:
        if (x + c.columns > kLineColumns) {
          p.problems.push_back("graphics reach column " + std::to_string(x + c.columns) +
                               ", beyond the 480 of a line");
        }
        p.lines.push_back({page, y, x, c.columns});
        lastPage = std::max(lastPage, page);
        for (int col = 0; col < c.columns; ++col) {
          const uint8_t v = ByteAt(b, c.data + static_cast<size_t>(col));
          for (int pin = 0; pin < kPins; ++pin) {
            if (v & (0x80 >> pin)) p.dots.push_back({page, x + col, y + pin * kPinPitch});
          }
        }
        x += c.columns;
        break;
      case Op::kAdvance:
        advance = c.value;
        break;
      case Op::kReset:
        advance = kDefaultAdvance;
        break;
      case Op::kReturn:
        x = 0;
        break;
      case Op::kLineFeed:
        lineFeed();
        break;
      case Op::kFormFeed:
        ++page;
        x = 0;
        y = 0;
        break;
      case Op::kTab:
        if ((x / kTabColumns + 1) * kTabColumns < kLineColumns)
          x = (x / kTabColumns + 1) * kTabColumns;
        break;
      case Op::kChar:
        if (x + kCharColumns > kLineColumns) {  // the printer wraps at the end of the platen
          x = 0;
          lineFeed();
        }
        if (c.value != ' ') {
          p.text.push_back({page, x, y, static_cast<uint8_t>(c.value)});
          lastPage = std::max(lastPage, page);
        }
        x += kCharColumns;
        break;
      case Op::kIgnored:
        if (c.problem.empty() && c.length == 1) {
          const uint8_t byte = ByteAt(b, i);
          if (!controlNoted[byte]) {
            controlNoted[byte] = true;
            p.problems.push_back("control byte " + std::to_string(byte) + " ignored");
          }
        }
        break;
    }
    i += c.length;
  }
  p.pages = lastPage + 1;
  return p;
}

std::vector<std::string_view> SplitLoads(std::string_view b) {
  std::vector<std::string_view> loads;
  size_t start = 0;
  for (size_t i = 0; i < b.size();) {
    const Command c = Next(b, i);
    i += c.length;
    if (c.op == Op::kReset) {
      loads.push_back(b.substr(start, i - start));
      start = i;
    }
  }
  if (start < b.size()) loads.push_back(b.substr(start));
  return loads;
}

}  // namespace qnt
