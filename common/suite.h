#pragma once
// The shared state of a suite program (SuiteDef, the current lotto, the platform and the
// message window) and the common unit's services over it: data directories and paths,
// the file test, the I/O error report, the sounds, the message prompt and the settings
// file's load, comparison and save.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/suite_def.h"
#include "kit/sounds.h"
#include "platform/platform.h"

namespace qnt {

// The one-line message window: shows a text, waits for a key or a mouse button and
// answers with its character upper-cased (left button "Y", right "N", 0 for keys without
// a character). The window kit provides the screen one; tests script answers.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual char Ask(std::string_view text) = 0;
  // The key code of the key that gave the last answer (a function key answers 0, so this
  // tells which one); 0 after a mouse button, or when the prompter does not know.
  virtual uint16_t LastKey() const { return 0; }
  // The program must stop (the terminal is lost, or a signal said so): nobody is there to
  // answer, and nothing more is to be done.
  virtual bool Stopping() const { return false; }
};

// File kinds of the data directories.
enum FileKind { kKindLotto = 1, kKindTicket = 2, kKindWheel = 3, kKindDriver = 4 };

struct Suite {
  explicit Suite(Platform& platform, Prompter* prompter = nullptr)
      : os(platform), prompt(prompter) {}
  Platform& os;
  Prompter* prompt;
  SuiteDef def = SuiteDef::StartUp();
  LottoHeader lotto = LottoHeader::BuiltIn();
};

// "L\", "T\", "X\", "R\" and "_L_", "_T_", "_X_", "_R_" by kind 1..4 ("" otherwise).
std::string KindDir(int kind);
std::string KindExt(int kind);
// KindDir + the name without any directory part, its extension replaced by (or completed
// with) KindExt: "WEEK12" and "WEEK12._T_" both give "T\WEEK12._T_". "" gives KindDir.
std::string KindPath(std::string_view name, int kind);

bool FileExists(Suite& s, std::string_view name);

// The suite's sounds on the speaker, by the pitch they play; a kind outside these plays
// nothing.
enum class BeepKind : int {
  kBeepLow = 0,      // 220 Hz, 100 ms: every message and question
  kBeepMiddle = 1,   // 440 Hz, 100 ms
  kBeepHigh = 2,     // 880 Hz, 100 ms
  kBeepFalling = 3,  // 880, 440 and 220 Hz, 30 ms each
};
using enum BeepKind;

// Plays the sound of `kind`; silent when SoundOn is 0.
void Beep(Suite& s, BeepKind kind);

// kBeepLow, then the message window; the answer upper-cased. Once the program is
// Stopping() nothing is shown and the answer is "N", which no question takes for yes: a
// "Y/n" question's default never applies to a user who is not there.
char MessagePrompt(Suite& s, std::string_view text);
inline constexpr char kStopAnswer = 'N';
// The program must stop: it asks nothing more, writes nothing the user has not confirmed
// and unwinds to its end (kit/modal.h).
bool Stopping(const Suite& s);

// Takes and clears the last I/O result; when it was a failure shows
// text + " (" + number + ")" and yields true.
bool ReportIoError(Suite& s, std::string_view text);

// Loads QNT.DEF and the current lotto's header (the shell, before every menu pass).
void LoadSuiteDef(Suite& s);
// True when SuiteDef in memory differs from the 240 bytes of QNT.DEF.
bool SuiteDefModified(Suite& s);
// Asks, then writes SuiteDef to QNT.DEF (through a temporary file renamed over it).
void SaveSuiteDef(Suite& s);

}  // namespace qnt
