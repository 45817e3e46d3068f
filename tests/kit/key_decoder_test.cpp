/*
 * Checks that KeyDecoder turns raw terminal bytes into events carrying 16-bit DOS key codes, with
 * the scan code in the high byte and the character in the low byte, or into mouse reports. Bytes
 * go in through Feed or DecodeAll and events come out of Next. Flush settles a lone trailing Esc,
 * and Pending and PendingLoneEsc tell whether bytes are still held. One table of terminal
 * sequences is decoded both in one read and one byte at a time. Other tests cover AddSequence, the
 * charset for high bytes, SGR and X10 mouse reports with button state kept between them, and
 * AltKeyOfChar.
 */
#include "kit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qnt {
namespace {

// Reduces events to key codes so that a whole decode compares with one vector; a non-key event
// becomes 0xFFFF, which no expected list contains, so a stray mouse event fails the comparison.
std::vector<uint16_t> Keys(const std::vector<Event>& events) {
  std::vector<uint16_t> out;
  for (const Event& e : events) out.push_back(e.kind == Event::kKey ? e.key : 0xFFFF);
  return out;
}

struct KeyCase {
  const char* terminal;
  std::string bytes;
  std::vector<uint16_t> keys;
};

// What xterm, VTE (GNOME Terminal), tmux/screen, rxvt and the Linux console send.
const KeyCase kKeyCases[] = {
    {"xterm F1", "\x1bOP", {kKeyF1}},
    {"xterm F2", "\x1bOQ", {kKeyF2}},
    {"xterm F5", "\x1b[15~", {kKeyF5}},
    {"xterm F10", "\x1b[21~", {kKeyF10}},
    {"xterm F12", "\x1b[24~", {0x8600}},
    {"xterm Alt-F1", "\x1b[1;3P", {kKeyAltF1}},
    {"xterm Alt-F5", "\x1b[15;3~", {0x6C00}},
    {"xterm Shift-F2", "\x1b[1;2Q", {0x5500}},
    {"xterm Ctrl-F3", "\x1b[1;5R", {0x6000}},
    {"Alt-x as Esc x", "\x1bx", {kKeyAltX}},
    {"Alt-X shifted", "\x1bX", {kKeyAltX}},
    {"Alt-1",
     "\x1b"
     "1",
     {0x7800}},
    {"lone Esc", "\x1b", {kKeyEsc}},
    {"Enter", "\r", {kKeyEnter}},
    {"Ctrl-J", "\n", {kKeyCtrlEnter}},
    {"Ctrl-letters the kit acts on",
     "\x06\x07\x0c\x19",
     {kKeyCtrlF, kKeyCtrlG, kKeyCtrlL, kKeyCtrlY}},
    {"Ctrl-Z", "\x1a", {0x2C1A}},
    {"Backspace, Tab and Enter keep their own codes",
     "\x08\t\r",
     {kKeyBackspace, kKeyTab, kKeyEnter}},
    {"xterm modifyOtherKeys Ctrl-f", "\x1b[27;5;102~", {kKeyCtrlF}},
    {"xterm modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {kKeyCtrlEnter}},
    {"xterm modifyOtherKeys Shift-Enter", "\x1b[27;2;13~", {kKeyEnter}},
    {"xterm modifyOtherKeys Alt-x", "\x1b[27;3;120~", {kKeyAltX}},
    {"kitty Ctrl-Enter", "\x1b[13;5u", {kKeyCtrlEnter}},
    {"Tab", "\t", {kKeyTab}},
    {"xterm Shift-Tab", "\x1b[Z", {kKeyShiftTab}},
    {"Linux console Shift-Tab", "\x1b\t", {kKeyShiftTab}},
    {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
    {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
    {"xterm Home End", "\x1b[H\x1b[F", {kKeyHome, kKeyEnd}},
    {"VTE Home End", "\x1bOH\x1bOF", {kKeyHome, kKeyEnd}},
    {"tmux Home End", "\x1b[1~\x1b[4~", {kKeyHome, kKeyEnd}},
    {"rxvt Home End", "\x1b[7~\x1b[8~", {kKeyHome, kKeyEnd}},
    {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {kKeyPgUp, kKeyPgDn, kKeyIns, kKeyDel}},
    {"xterm Ctrl-PgUp Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", {kKeyCtrlPgUp, kKeyCtrlPgDn}},
    {"rxvt Ctrl-PgUp Ctrl-PgDn", "\x1b[5^\x1b[6^", {kKeyCtrlPgUp, kKeyCtrlPgDn}},
    {"xterm Ctrl-Left Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {kKeyCtrlLeft, kKeyCtrlRight}},
    {"rxvt Ctrl-Left Ctrl-Right", "\x1bOd\x1bOc", {kKeyCtrlLeft, kKeyCtrlRight}},
    {"xterm Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {kKeyCtrlHome, kKeyCtrlEnd}},
    {"tmux Alt-F1 as Esc + F1", "\x1b\x1bOP", {kKeyAltF1}},
    {"tmux Alt-Up as Esc + Up", "\x1b\x1b[A", {0x9800}},
    {"Linux console F1 F5", "\x1b[[A\x1b[[E", {kKeyF1, kKeyF5}},
    {"Linux console F6", "\x1b[17~", {kKeyF6}},
    {"rxvt F1 F4", "\x1b[11~\x1b[14~", {kKeyF1, kKeyF4}},
    {"rxvt Shift-F3 as F13", "\x1b[25~", {0x5600}},
    {"rxvt Shift-Ins", "\x1b[2$", {kKeyIns}},
    {"Backspace DEL and Ctrl-H", "\x7f\x08", {kKeyBackspace, kKeyBackspace}},
    {"Alt-Backspace", "\x1b\x7f", {0x0E00}},
    {"letters digits space", "aZ7 ", {'a', 'Z', '7', kKeySpace}},
    {"Ctrl-letter", "\x01", {0x1E01}},
    {"UTF-8 e acute is CP437 82h", "\xc3\xa9", {0x0082}},
    {"UTF-8 full block is CP437 DBh", "\xe2\x96\x88", {0x00DB}},
    {"UTF-8 beta typed as sharp s", "\xce\xb2", {0x00E1}},
    {"8-bit Alt x as o-slash", "\xc3\xb8", {kKeyAltX}},
    {"keypad Enter", "\x1bOM", {kKeyEnter}},
    {"keypad digits", "\x1bOq\x1bOy", {'1', '9'}},
    {"several keys in one read", "\x1b[Aq\x1bOP\r", {kKeyUp, 'q', kKeyF1, kKeyEnter}},
    // Unknown and malformed input is dropped without taking the next key with it.
    {"unknown tilde key", "\x1b[99~x", {'x'}},
    {"unknown final", "\x1b[1;5Yx", {'x'}},
    {"device attributes reply", "\x1b[?1;2cx", {'x'}},
    {"focus in", "\x1b[Ix", {'x'}},
    {"cursor position report", "\x1b[12;40Rx", {'x'}},
    {"control byte inside a sequence", "\x1b[1\x01x", {0x1E01, 'x'}},
    {"Alt with a character without code", "\x1b!x", {'x'}},
    {"Alt with a UTF-8 character", "\x1b\xc3\xa9x", {'x'}},
    {"invalid UTF-8", "\xff\xc3(x\xed\xa0\x80", {'(', 'x'}},
    {"UTF-8 character without CP437 code", "\xe2\x82\xacx", {'x'}},
    {"NUL", std::string("\0x", 2), {'x'}},
    {"Esc Esc is two Escs", "\x1b\x1b", {kKeyEsc, kKeyEsc}},
    {"Esc Esc x", "\x1b\x1bx", {kKeyEsc, kKeyAltX}},
    {"cut-off Esc [", "\x1b[", {}},
    {"cut-off Esc O is Alt-O", "\x1bO", {0x1800}},
    {"cut-off CSI", "\x1b[1;5", {}},
    {"cut-off UTF-8", "\xe2\x96", {}},
};

// A fresh decoder per row keeps a half-read sequence from one case out of the next. Pending must
// be false after DecodeAll, so cut-off input such as Esc [ is dropped rather than held.
TEST(KeyDecoder, TerminalSequencesBecomeDosKeys) {
  for (const KeyCase& c : kKeyCases) {
    KeyDecoder d;
    EXPECT_EQ(Keys(d.DecodeAll(c.bytes)), c.keys) << c.terminal;
    EXPECT_FALSE(d.Pending()) << c.terminal;
  }
}

TEST(KeyDecoder, EveryCaseDecodesTheSameWhenFedByteByByte) {
  // A sequence split over reads is joined; only a lone Esc at the end waits for Flush.
  for (const KeyCase& c : kKeyCases) {
    KeyDecoder d;
    // Single-byte views split every multi-byte sequence, UTF-8 included, across calls, so the
    // decoder must join the pieces itself.
    for (char b : c.bytes) d.Feed(std::string_view(&b, 1));
    // Without this, the lone Esc rows would end with their Esc still waiting.
    d.Flush();
    std::vector<Event> got;
    while (auto e = d.Next()) got.push_back(*e);
    EXPECT_EQ(Keys(got), c.keys) << c.terminal;
  }
}

// After a bare Esc nothing comes out until Flush. An unfinished CSI, by contrast, is held without
// counting as a lone Esc.
TEST(KeyDecoder, LoneEscWaitsOnlyForTheCallersDecision) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_FALSE(d.HasEvent());
  EXPECT_TRUE(d.PendingLoneEsc());
  d.Flush();
  EXPECT_EQ(Keys({*d.Next()}), std::vector<uint16_t>{kKeyEsc});

  d.Feed("\x1b[");  // an unfinished sequence is kept, not an Esc
  EXPECT_TRUE(d.Pending());
  EXPECT_FALSE(d.PendingLoneEsc());
  EXPECT_FALSE(d.HasEvent());
  // The rest of Esc [ 6;5~ joins the held part and gives Ctrl-PgDn.
  d.Feed("6;5~");
  EXPECT_EQ(Keys({*d.Next()}), std::vector<uint16_t>{kKeyCtrlPgDn});
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoder, OverlongGarbageIsDroppedAndDecodingGoesOn) {
  KeyDecoder d;
  // Esc [ followed by 5000 digits never reaches a final byte. Whatever the dropped run yields, the
  // Down arrow fed after it must still be the last event, and nothing may stay held.
  std::string junk = "\x1b[" + std::string(5000, '1');
  d.Feed(junk);
  d.Feed("\x1b[B");
  d.Flush();
  std::vector<Event> got;
  while (auto e = d.Next()) got.push_back(*e);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().key, kKeyDown);
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoder, TerminfoSequencesWinOverTheBuiltInMeaning) {
  KeyDecoder d;
  // Added sequences are looked up before the built-in ones: Esc O w is keypad 7 by default, which
  // the keypad digit rows map to '1'..'9'.
  d.AddSequence("\x1bOw", kKeyEnd);    // keypad 7 on most terminals
  d.AddSequence("\x1b[200~", kKeyF9);  // a made-up function key
  d.AddSequence("x", kKeyF2);          // not an escape sequence: ignored
  // x stays a letter because its entry was refused. Esc Esc O w becomes 0x9F00, Alt-End, because
  // an Esc prefix adds Alt to the added End, just as Esc Esc [ A gives Alt-Up in the table.
  EXPECT_EQ(Keys(d.DecodeAll("\x1bOw\x1b[200~x\x1b\x1bOw")),
            (std::vector<uint16_t>{kKeyEnd, kKeyF9, 'x', 0x9F00}));
}

// Bytes from 0x80 up are read by Charset. Latin-1 maps accented letters to CP437. ASCII takes a
// byte as Alt plus the byte less 0x80: 0xF8 less 0x80 is 'x' and 0xE1 is 'a', giving Alt-x and
// Alt-a (0x1E00). UTF-8 drops 0xF8 because no UTF-8 sequence starts with it.
TEST(KeyDecoder, CharsetsForBytesFromEightyUp) {
  struct Case {
    KeyDecoder::Charset cs;
    std::string bytes;
    std::vector<uint16_t> keys;
  } cases[] = {
      {KeyDecoder::Charset::kLatin1, "\xe9\xfc", {0x0082, 0x0081}},   // e acute, u umlaut
      {KeyDecoder::Charset::kLatin1, "\xf8", {kKeyAltX}},             // 8-bit Alt x
      {KeyDecoder::Charset::kAscii, "\xf8\xe1", {kKeyAltX, 0x1E00}},  // Alt-x, Alt-a
      {KeyDecoder::Charset::kUtf8, "\xf8", {}},                       // not UTF-8
  };
  for (const Case& c : cases) {
    KeyDecoder d(c.cs);
    EXPECT_EQ(Keys(d.DecodeAll(c.bytes)), c.keys) << static_cast<int>(c.cs);
  }
}

// Builds an SGR mouse report Esc [ < button;column;row, ending in M for a press and m for a
// release, with 1-based cells.
std::string Sgr(int code, int col, int row, bool press) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         (press ? "M" : "m");
}

// Builds an X10 report: Esc [ M followed by three bytes, each offset by 32 so it prints. It has no
// release marker; a release is button code 3.
std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// Codes 0, 1 and 2 are left, middle and right. A press while another button is held reports both,
// a middle press also reports both, and releases make no event, so eight reports give four events.
TEST(KeyDecoder, MouseButtonsAreTrackedAcrossReports) {
  KeyDecoder d;
  auto events = d.DecodeAll(Sgr(0, 10, 5, true) +   // left down
                            Sgr(2, 11, 5, true) +   // right down while left is held: both
                            Sgr(0, 11, 5, false) +  // left up
                            Sgr(2, 11, 5, false) +  // right up
                            Sgr(2, 80, 25, true) +  // right alone, at the last cell
                            Sgr(2, 80, 25, false) + Sgr(1, 3, 4, true) +  // middle: both
                            Sgr(1, 3, 4, false));
  ASSERT_EQ(events.size(), 4u);
  // The event has row and column as fields, while Sgr takes the column first: Sgr(0, 10, 5) is row
  // 5, column 10.
  const struct {
    uint8_t buttons;
    int row, col;
  } want[] = {{kMouseLeft, 5, 10}, {kMouseBoth, 5, 11}, {kMouseRight, 25, 80}, {kMouseBoth, 4, 3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].kind, Event::kMouse) << i;
    EXPECT_EQ(events[i].buttons, want[i].buttons) << i;
    EXPECT_EQ(events[i].row, want[i].row) << i;
    EXPECT_EQ(events[i].col, want[i].col) << i;
  }
  // Every press was matched by its release, so no button is held.
  EXPECT_EQ(d.ButtonsDown(), kMouseNone);
}

// Wheel codes 64 and 65, motion code 32 and presses at column 81 or row 26 make no event. The last
// report has only two fields and is dropped.
TEST(KeyDecoder, MouseReportsThatMakeNoEvent) {
  KeyDecoder d;
  // Wheel, motion with a button held, a press outside the 80x25 screen, a release.
  EXPECT_TRUE(d.DecodeAll(Sgr(64, 5, 5, true) + Sgr(65, 5, 5, true) + Sgr(32, 6, 5, true) +
                          Sgr(0, 81, 5, true) + Sgr(0, 81, 5, false) + Sgr(0, 5, 26, true) +
                          Sgr(0, 5, 26, false) + "\x1b[<0;5M")
                  .empty());
  EXPECT_EQ(d.ButtonsDown(), kMouseNone);
  // Lost releases do not turn the next press of a button into both.
  auto events = d.DecodeAll(Sgr(0, 1, 1, true) + Sgr(2, 1, 1, true) + Sgr(0, 2, 1, true));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].buttons, kMouseBoth);
  EXPECT_EQ(events[2].buttons, kMouseLeft);
}

TEST(KeyDecoder, X10MouseReports) {
  KeyDecoder d;
  // Left, right while left is held, a release, then right at 1,1. The release makes no event, so
  // there are three events.
  auto events = d.DecodeAll(X10(0, 10, 5) + X10(2, 10, 5) + X10(3, 10, 5) + X10(2, 1, 1));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].buttons, kMouseLeft);
  EXPECT_EQ(events[0].row, 5);
  EXPECT_EQ(events[0].col, 10);
  EXPECT_EQ(events[1].buttons, kMouseBoth);
  EXPECT_EQ(events[2].buttons, kMouseRight);  // the release in between cleared both
}

// AltKeyOfChar maps a letter of either case or a digit to its DOS Alt code and gives kKeyNone for
// other characters such as '!'.
TEST(KeyDecoder, AltKeyOfChar) {
  EXPECT_EQ(AltKeyOfChar('x'), kKeyAltX);
  EXPECT_EQ(AltKeyOfChar('Q'), 0x1000);
  EXPECT_EQ(AltKeyOfChar('m'), 0x3200);
  EXPECT_EQ(AltKeyOfChar('0'), 0x8100);
  EXPECT_EQ(AltKeyOfChar('!'), kKeyNone);
}

}  // namespace
}  // namespace qnt
