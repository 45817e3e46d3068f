#include "kit/key_decoder.h"

#include <algorithm>

#include "kit/cp437.h"
#include "kit/screen.h"

namespace qnt {
namespace {

constexpr char kEsc = 0x1B;
constexpr uint16_t kNoKey = kKeyNone;
// Longest escape sequence looked at; anything longer is garbage and dropped.
constexpr size_t kMaxSequence = 48;

// A key with a DOS code of its own with Shift, Ctrl and Alt.
struct Named {
  uint16_t plain, shift, ctrl, alt;
};

constexpr Named kUp{kKeyUp, kKeyUp, kKeyCtrlUp, kKeyAltUp};
constexpr Named kDown{kKeyDown, kKeyDown, kKeyCtrlDown, kKeyAltDown};
constexpr Named kLeft{kKeyLeft, kKeyLeft, kKeyCtrlLeft, kKeyAltLeft};
constexpr Named kRight{kKeyRight, kKeyRight, kKeyCtrlRight, kKeyAltRight};
constexpr Named kHome{kKeyHome, kKeyHome, kKeyCtrlHome, kKeyAltHome};
constexpr Named kEnd{kKeyEnd, kKeyEnd, kKeyCtrlEnd, kKeyAltEnd};
constexpr Named kPgUp{kKeyPgUp, kKeyPgUp, kKeyCtrlPgUp, kKeyAltPgUp};
constexpr Named kPgDn{kKeyPgDn, kKeyPgDn, kKeyCtrlPgDn, kKeyAltPgDn};
constexpr Named kIns{kKeyIns, kKeyIns, kKeyCtrlIns, kKeyAltIns};
constexpr Named kDel{kKeyDel, kKeyDel, kKeyCtrlDel, kKeyAltDel};
constexpr Named kTab{kKeyTab, kKeyShiftTab, kKeyCtrlTab, kKeyAltTab};
constexpr Named kEnter{kKeyEnter, kKeyEnter, kKeyCtrlEnter, kKeyAltEnter};
constexpr Named kBackspace{kKeyBackspace, kKeyBackspace, kKeyCtrlBackspace, kKeyAltBackspace};
constexpr Named kEscape{kKeyEsc, kKeyEsc, kKeyEsc, kKeyAltEsc};
constexpr Named kNone{0, 0, 0, 0};

// F1..F12.
constexpr Named kFunctionKeys[12] = {
    {kKeyF1, kKeyShiftF1, kKeyCtrlF1, kKeyAltF1},
    {kKeyF2, kKeyShiftF2, kKeyCtrlF2, kKeyAltF2},
    {kKeyF3, kKeyShiftF3, kKeyCtrlF3, kKeyAltF3},
    {kKeyF4, kKeyShiftF4, kKeyCtrlF4, kKeyAltF4},
    {kKeyF5, kKeyShiftF5, kKeyCtrlF5, kKeyAltF5},
    {kKeyF6, kKeyShiftF6, kKeyCtrlF6, kKeyAltF6},
    {kKeyF7, kKeyShiftF7, kKeyCtrlF7, kKeyAltF7},
    {kKeyF8, kKeyShiftF8, kKeyCtrlF8, kKeyAltF8},
    {kKeyF9, kKeyShiftF9, kKeyCtrlF9, kKeyAltF9},
    {kKeyF10, kKeyShiftF10, kKeyCtrlF10, kKeyAltF10},
    {kKeyF11, kKeyShiftF11, kKeyCtrlF11, kKeyAltF11},
    {kKeyF12, kKeyShiftF12, kKeyCtrlF12, kKeyAltF12},
};
constexpr Named FKey(int n) {
  return n >= 1 && n <= 12 ? kFunctionKeys[n - 1] : kNone;
}

// The modifier parameter of xterm-style sequences: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};
Mods ModsOf(int param) {
  const int bits = param > 1 ? param - 1 : 0;
  return Mods{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

uint16_t Pick(const Named& k, Mods m) {
  if (m.alt) return k.alt;
  if (m.ctrl) return k.ctrl;
  if (m.shift) return k.shift;
  return k.plain;
}

// The key of `CSI n ~` (xterm, VTE, Linux console, rxvt); `shifted` is set for the rxvt
// codes that are shifted function keys.
Named TildeKey(int n, bool& shifted) {
  shifted = false;
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FKey(n - 11);
    case 23:
    case 24:
      return FKey(n - 12);
    case 25:  // rxvt: F13.. are Shift-F3..
    case 26:
      shifted = true;
      return FKey(n - 22);
    case 28:
    case 29:
      shifted = true;
      return FKey(n - 23);
    case 31:
    case 32:
    case 33:
    case 34:
      shifted = true;
      return FKey(n - 24);
    default:
      return kNone;
  }
}

// The key of a final letter (`CSI 1;m A`, `SS3 A` ...).
Named LetterKey(char f) {
  switch (f) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FKey(f - 'P' + 1);
    default:
      return kNone;
  }
}

// A control byte or character code with modifiers (from `CSI 27;m;c ~` or `CSI c;m u`).
uint16_t CodeKey(int code, Mods m) {
  switch (code) {
    case 13:
      return Pick(kEnter, m);
    case 9:
      return Pick(kTab, m);
    case 27:
      return Pick(kEscape, m);
    case 8:
    case 127:
      return Pick(kBackspace, m);
    default:
      break;
  }
  if (code < 0x20) return code > 0 ? KeyOfChar(static_cast<char>(code)) : kNoKey;
  if (m.alt) return AltKeyOfChar(static_cast<char32_t>(code));
  if (m.ctrl) {
    const int low = code | 0x20;
    if (low >= 'a' && low <= 'z') return KeyOfChar(static_cast<char>(low & 0x1F));
    return kKeyNone;
  }
  const int b = UnicodeToCp437(static_cast<char32_t>(code));
  return b >= 0 ? KeyOfChar(static_cast<char>(b)) : kNoKey;
}

// The key of a typed character (after charset decoding).
uint16_t CharKey(char32_t c) {
  const int b = UnicodeToCp437(c);
  if (b >= 0) return KeyOfChar(static_cast<char>(b));
  // An 8-bit Alt key sets the top bit of the character; read as Latin-1 that is a
  // character the code page lacks (0xF8 'x' | 80h shows as o-slash).
  if (c >= 0xA0 && c <= 0xFF) return AltKeyOfChar(c & 0x7F);
  return kKeyNone;
}

// The key of a control byte.
uint16_t ControlKey(uint8_t b) {
  switch (b) {
    case 0x0A:
      return kKeyCtrlEnter;  // Ctrl-J: what terminals that tell Ctrl-Enter apart send
    case 0x7F:
      return kKeyBackspace;
    case 0x00:
      return kKeyNone;
    default:
      return KeyOfChar(static_cast<char>(b));  // Enter, Tab, Backspace, Esc, Ctrl-letters
  }
}

// Parameters of a control sequence: numbers separated by ';' (sub-parameters after ':' are
// skipped), missing ones 0.
std::vector<int> Params(std::string_view s) {
  std::vector<int> out{0};
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      if (out.size() >= 16) break;
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      out.back() = std::min(out.back() * 10 + (c - '0'), 1 << 20);
    }
  }
  return out;
}

int At(const std::vector<int>& p, size_t i, int def) {
  return i < p.size() && p[i] != 0 ? p[i] : def;
}

}  // namespace

void KeyDecoder::AddSequence(std::string_view seq, uint16_t key) {
  if (seq.size() < 2 || seq[0] != kEsc || seq.size() > kMaxSequence || key == kKeyNone) return;
  extra_.emplace(std::string(seq), key);
}

void KeyDecoder::Feed(std::string_view bytes) {
  buf_.append(bytes);
  Decode(false);
}

void KeyDecoder::Flush() {
  Decode(true);
}

std::optional<Event> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  Event e = events_.front();
  events_.pop_front();
  return e;
}

std::vector<Event> KeyDecoder::DecodeAll(std::string_view bytes) {
  Feed(bytes);
  Flush();
  std::vector<Event> out;
  while (auto e = Next()) out.push_back(*e);
  return out;
}

void KeyDecoder::Decode(bool flushing) {
  size_t pos = 0;
  while (pos < buf_.size()) {
    Step s = ParseAt(pos, flushing);
    if (s.kind == Step::kNeedMore) break;
    Apply(s);
    pos += std::max<size_t>(s.used, 1);
  }
  buf_.erase(0, std::min(pos, buf_.size()));
}

void KeyDecoder::Apply(const Step& s) {
  if (s.key != kKeyNone) events_.push_back(Event::Key(s.key));
  if (!s.mouse) return;
  const MouseReport& m = *s.mouse;
  if (m.code & (32 | 64 | 128)) return;  // motion and wheel
  const int button = m.code & 3;
  if (m.release || button == 3) {  // button 3: an X10 release that does not say which
    if (button == 0) down_ &= ~kMouseLeft;
    if (button == 2) down_ &= ~kMouseRight;
    if (button == 3) down_ = kMouseNone;
    return;
  }
  uint8_t buttons;
  if (button == 1) {
    buttons = kMouseBoth;  // the middle button stands for both
  } else {
    const uint8_t b = button == 0 ? kMouseLeft : kMouseRight;
    // A press of a button already down means its release was lost: start afresh.
    down_ = (down_ & b) ? b : static_cast<uint8_t>(down_ | b);
    buttons = down_;
  }
  if (m.row < 1 || m.row > Screen::kRows || m.col < 1 || m.col > Screen::kCols) return;
  events_.push_back(Event::Mouse(buttons, m.row, m.col));
}

KeyDecoder::Step KeyDecoder::ParseAt(size_t pos, bool flushing) const {
  const uint8_t b = static_cast<uint8_t>(buf_[pos]);
  if (b == kEsc) return ParseEscape(pos, flushing);
  if (b < 0x20 || b == 0x7F) return Step::Done(1, ControlKey(b));
  if (b < 0x80) return Step::Done(1, KeyOfChar(static_cast<char>(b)));
  Step s = ParseChar(pos);
  if (s.kind == Step::kNeedMore && flushing) return Step::Done(buf_.size() - pos);
  return s;
}

// A character from 80h up, by the charset.
KeyDecoder::Step KeyDecoder::ParseChar(size_t pos) const {
  const uint8_t b = static_cast<uint8_t>(buf_[pos]);
  if (charset_ == Charset::kLatin1) return Step::Done(1, CharKey(b));
  if (charset_ == Charset::kAscii) return Step::Done(1, AltKeyOfChar(b & 0x7F));
  int len = 0;
  char32_t c = 0;
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    c = b & 0x07;
  } else {
    return Step::Done(1);  // a stray continuation byte or an invalid lead
  }
  for (int i = 1; i < len; ++i) {
    if (pos + i >= buf_.size()) return Step::More();
    const uint8_t cb = static_cast<uint8_t>(buf_[pos + i]);
    if ((cb & 0xC0) != 0x80) return Step::Done(static_cast<size_t>(i));  // cut short
    c = (c << 6) | (cb & 0x3F);
  }
  // Over-long forms and surrogates are not characters.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return Step::Done(static_cast<size_t>(len));
  return Step::Done(static_cast<size_t>(len), CharKey(c));
}

KeyDecoder::Step KeyDecoder::ParseEscape(size_t pos, bool flushing) const {
  const size_t n = buf_.size();
  if (pos + 1 >= n) {
    if (flushing) return Step::Done(1, kKeyEsc);
    return Step::More();
  }
  const char c = buf_[pos + 1];
  Step s;
  if (c == '[') {
    s = ParseCsi(pos);
  } else if (c == 'O') {
    s = ParseSs3(pos);
  } else if (c == kEsc) {
    // Esc Esc [..: Alt with a key that sends a sequence; otherwise the first Esc is Esc.
    if (pos + 2 >= n) {
      if (flushing) return Step::Done(1, kKeyEsc);
      return Step::More();
    }
    const char c2 = buf_[pos + 2];
    if (c2 != '[' && c2 != 'O') return Step::Done(1, kKeyEsc);
    Step inner = ParseEscape(pos + 1, flushing);
    if (inner.kind == Step::kNeedMore) return inner;
    inner.used += 1;
    if (inner.mouse || inner.key == kKeyNone) return inner;
    // The Alt form of the key the inner sequence names: ask again with the Alt modifier.
    std::string_view seq(buf_.data() + pos + 1, inner.used - 1);
    auto it = extra_.find(seq);
    const uint16_t k = it != extra_.end() ? it->second : inner.key;
    for (const Named& named :
         {kUp,     kDown,   kLeft,   kRight,   kHome,    kEnd,    kPgUp,   kPgDn,
          kIns,    kDel,    FKey(1), FKey(2),  FKey(3),  FKey(4), FKey(5), FKey(6),
          FKey(7), FKey(8), FKey(9), FKey(10), FKey(11), FKey(12)}) {
      if (named.plain == k) {
        inner.key = named.alt;
        return inner;
      }
    }
    inner.key = kKeyNone;  // no Alt form
    return inner;
  } else {
    // Esc + one key: the key with Alt.
    const uint8_t b = static_cast<uint8_t>(c);
    uint16_t key = kKeyNone;
    size_t used = 2;
    if (b == '\t') {
      key = kKeyShiftTab;  // the Linux console's back tab
    } else if (b == '\r') {
      key = kEnter.alt;
    } else if (b == 0x7F || b == 0x08) {
      key = kBackspace.alt;
    } else if (b >= 0x80 && charset_ == Charset::kUtf8) {
      Step ch = ParseChar(pos + 1);
      if (ch.kind == Step::kNeedMore) return flushing ? Step::Done(n - pos) : Step::More();
      used = 1 + ch.used;  // Alt with a character beyond ASCII: no DOS code
    } else if (b >= 0x20 && b < 0x7F) {
      key = AltKeyOfChar(b);
    }
    s = Step::Done(used, key);
  }
  if (s.kind == Step::kNeedMore) {
    if (!flushing) return s;
    // Cut short: Esc O alone is Alt-O (Esc [ alone has no Alt code); longer ones go.
    const uint16_t key = n - pos == 2 ? AltKeyOfChar(static_cast<uint8_t>(c)) : kNoKey;
    return Step::Done(n - pos, key);
  }
  if (s.used >= 2) {
    auto it = extra_.find(std::string_view(buf_.data() + pos, s.used));
    if (it != extra_.end()) {
      s.key = it->second;
      s.mouse.reset();
    }
  }
  return s;
}

// Esc [ ... : parameters and intermediates up to a final byte; also the Linux console's
// Esc [ [ A..E and the X10 mouse report Esc [ M b x y.
KeyDecoder::Step KeyDecoder::ParseCsi(size_t pos) const {
  const size_t n = buf_.size();
  size_t i = pos + 2;
  if (i >= n) return Step::More();
  if (buf_[i] == '[') {  // Linux console F1..F5
    if (i + 1 >= n) return Step::More();
    const char f = buf_[i + 1];
    const uint16_t key = (f >= 'A' && f <= 'E') ? FKey(f - 'A' + 1).plain : kNoKey;
    return Step::Done(4, key);
  }
  if (buf_[i] == 'M') {  // X10 mouse: three bytes, each 32 + value
    if (i + 3 >= n) return Step::More();
    MouseReport m;
    m.code = static_cast<uint8_t>(buf_[i + 1]) - 32;
    m.col = static_cast<uint8_t>(buf_[i + 2]) - 32;
    m.row = static_cast<uint8_t>(buf_[i + 3]) - 32;
    Step s = Step::Done(6);
    s.mouse = m;
    return s;
  }
  char marker = 0;
  if (std::string_view("<=>?").find(buf_[i]) != std::string_view::npos) marker = buf_[i++];
  const size_t params_at = i;
  for (;; ++i) {
    if (i >= n) {
      if (i - pos >= kMaxSequence) return Step::Done(i - pos);
      return Step::More();
    }
    const uint8_t b = static_cast<uint8_t>(buf_[i]);
    if (b == '$' && i > params_at) break;  // rxvt: Shift with a tilde key
    if (b >= 0x40 && b <= 0x7E) break;     // final byte
    if (b < 0x20 || b > 0x3F || i - pos >= kMaxSequence)
      return Step::Done(i - pos);  // broken: drop it, keep the byte that broke it
  }
  const size_t used = i + 1 - pos;
  const char final = buf_[i];
  const std::vector<int> p = Params(std::string_view(buf_.data() + params_at, i - params_at));
  Step s = Step::Done(used);
  if (marker == '<') {  // SGR mouse: Esc [ < b ; x ; y M (press) or m (release)
    if ((final == 'M' || final == 'm') && p.size() >= 3)
      s.mouse = MouseReport{p[0], p[1], p[2], final == 'm'};
    return s;
  }
  if (marker != 0) return s;  // replies to queries: nothing to do
  const int first = p[0];
  const Mods mods = ModsOf(At(p, 1, 1));
  switch (final) {
    case '~': {
      if (first == 27) {  // xterm modifyOtherKeys: Esc [ 27 ; m ; code ~
        s.key = CodeKey(At(p, 2, 0), mods);
        return s;
      }
      bool shifted = false;
      const Named k = TildeKey(first, shifted);
      Mods m = mods;
      m.shift = m.shift || shifted;
      s.key = Pick(k, m);
      return s;
    }
    case '^':    // rxvt: Ctrl
    case '@':    // rxvt: Ctrl + Shift
    case '$': {  // rxvt: Shift
      bool shifted = false;
      const Named k = TildeKey(first, shifted);
      s.key = Pick(k, Mods{final != '^', false, final != '$'});
      return s;
    }
    case 'u':  // Esc [ code ; m u
      s.key = CodeKey(first, mods);
      return s;
    case 'Z':
      s.key = mods.alt ? kKeyNone : kKeyShiftTab;
      return s;
    case 'a':  // rxvt: Shift + arrow
    case 'b':
    case 'c':
    case 'd':
      s.key = LetterKey(static_cast<char>(final - 'a' + 'A')).plain;
      return s;
    default:
      // Esc [ A, Esc [ 1 ; 5 D ...; a cursor position report (Esc [ r ; c R) is not a key.
      if (final == 'R' && p.size() >= 2 && first != 1) return s;
      s.key = Pick(LetterKey(final), mods);
      return s;
  }
}

// Esc O x: application-mode cursor and keypad keys, F1..F4, rxvt Ctrl + arrow; some
// terminals put a modifier between: Esc O 5 P, Esc O 1 ; 5 P.
KeyDecoder::Step KeyDecoder::ParseSs3(size_t pos) const {
  const size_t n = buf_.size();
  size_t i = pos + 2;
  for (;; ++i) {
    if (i >= n) return Step::More();
    const char b = buf_[i];
    if (!((b >= '0' && b <= '9') || b == ';')) break;
    if (i - pos >= 8) return Step::Done(i - pos);
  }
  const char final = buf_[i];
  Step s = Step::Done(i + 1 - pos);
  const std::vector<int> p = Params(std::string_view(buf_.data() + pos + 2, i - pos - 2));
  const Mods mods = ModsOf(p.back());
  const uint8_t f = static_cast<uint8_t>(final);
  if (f < 0x40 || f > 0x7E) {  // not a sequence after all: drop the Esc O, keep the byte
    s.used = i - pos;
    return s;
  }
  switch (final) {
    case 'M':
      s.key = Pick(kEnter, mods);
      return s;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      s.key = LetterKey(static_cast<char>(final - 'a' + 'A')).ctrl;
      return s;
    case 'X':
      s.key = KeyOfChar('=');
      return s;
    default:
      if (final >= 'j' && final <= 'y') {  // application keypad: * + , - . / 0..9
        s.key = KeyOfChar(static_cast<char>(final - 'j' + '*'));
        return s;
      }
      s.key = Pick(LetterKey(final), mods);
      return s;
  }
}

}  // namespace qnt
