#pragma once
// Turns the bytes a terminal sends into the kit's events: DOS key codes (F1 3B00h, Alt-X
// 2D00h, Esc 011Bh, Ctrl-PgUp 8400h ...), characters as code page 437 bytes (the same codes
// KeyOfChar gives), and mouse presses from xterm mouse reports. It knows the sequences of
// xterm, VTE, rxvt, tmux/screen and the Linux console, and takes more from the terminal's
// description (AddSequence). It is pure: bytes in, events out, no clock and no terminal.
//
// How to use it:
//
//   KeyDecoder d(KeyDecoder::Charset::kUtf8);
//   d.Feed(bytes_read);                  // whole events are queued at once
//   if (d.Pending()) { ... }             // an unfinished sequence waits for more bytes;
//   d.Flush();                           // when none come, it is settled: a lone Esc is Esc
//   while (auto e = d.Next()) Use(*e);
//
// Rules it keeps:
// - Esc followed by nothing is Esc; Esc followed by a key is that key with Alt (Esc x is
//   Alt-X, Esc Esc [A is Alt-Up); Esc followed by a key that has no Alt code is dropped.
// - Unknown, malformed or over-long sequences are dropped whole; nothing the terminal sends
//   can make it read out of bounds or keep bytes forever.
// - Mouse: only presses make events (left, right, or both when the other one is still down;
//   the middle button counts as both); releases just update which buttons are down. Motion,
//   wheel, and presses outside the 80x25 screen make no event.
// - A typed character with no code page 437 byte is dropped, except the characters an 8-bit
//   Alt key produces (letter | 80h), which become Alt-letter.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/keys.h"

namespace qnt {

class KeyDecoder {
 public:
  // How bytes from 80h up are read: UTF-8, ISO 8859-1 (one byte a character), or as an
  // 8-bit Alt key (an ASCII-only locale).
  enum class Charset : uint8_t { kUtf8, kLatin1, kAscii };

  explicit KeyDecoder(Charset cs = Charset::kUtf8) : charset_(cs) {}

  // Adds an escape sequence the terminal sends for `key` (from its terminfo entry); it is
  // looked up before the built-in meaning of the same sequence. Sequences that do not
  // start with Esc are ignored (they would hide characters).
  void AddSequence(std::string_view seq, uint16_t key);

  // Decodes `bytes` after what was left unfinished.
  void Feed(std::string_view bytes);
  // An unfinished sequence (or an Esc that may start one) waits for more bytes.
  bool Pending() const { return !buf_.empty(); }
  // The unfinished part is a lone Esc, which the caller may settle at once.
  bool PendingLoneEsc() const { return buf_ == "\x1b"; }
  // No more bytes are coming: settles the unfinished part (Esc -> Esc, Esc + one byte ->
  // that Alt key, anything longer is dropped).
  void Flush();

  std::optional<Event> Next();
  bool HasEvent() const { return !events_.empty(); }
  // The mouse buttons currently held down (kMouseLeft | kMouseRight).
  uint8_t ButtonsDown() const { return down_; }

  // Feeds `bytes`, flushes, and returns every event: for tests and one-shot decoding.
  std::vector<Event> DecodeAll(std::string_view bytes);

 private:
  // A mouse report as the terminal sent it (xterm button code, 1-based cell).
  struct MouseReport {
    int code = 0, col = 0, row = 0;
    bool release = false;
  };
  // Result of looking at the bytes from one position.
  struct Step {
    enum Kind : uint8_t { kNeedMore, kDone } kind = kDone;
    size_t used = 0;                   // bytes consumed (kDone)
    uint16_t key = kKeyNone;           // the key they mean, if any
    std::optional<MouseReport> mouse;  // or the mouse report

    static Step More() { return Step{kNeedMore, 0, kKeyNone, std::nullopt}; }
    static Step Done(size_t used, uint16_t key = kKeyNone) {
      return Step{kDone, used, key, std::nullopt};
    }
  };

  void Decode(bool flushing);
  Step ParseAt(size_t pos, bool flushing) const;
  Step ParseEscape(size_t pos, bool flushing) const;
  Step ParseCsi(size_t pos) const;
  Step ParseSs3(size_t pos) const;
  Step ParseChar(size_t pos) const;
  void Apply(const Step& s);

  Charset charset_;
  std::string buf_;
  std::deque<Event> events_;
  std::map<std::string, uint16_t, std::less<>> extra_;
  uint8_t down_ = kMouseNone;
};

}  // namespace qnt
