#include "common/suite.h"

#include <cctype>
#include <initializer_list>
#include <vector>

#include "platform/dos_name.h"
#include "platform/record_file.h"

namespace qnt {

std::string KindDir(int kind) {
  switch (kind) {
    case kKindLotto:
      return "L\\";
    case kKindTicket:
      return "T\\";
    case kKindWheel:
      return "X\\";
    case kKindDriver:
      return "R\\";
    default:
      return "";
  }
}

std::string KindExt(int kind) {
  switch (kind) {
    case kKindLotto:
      return "_L_";
    case kKindTicket:
      return "_T_";
    case kKindWheel:
      return "_X_";
    case kKindDriver:
      return "_R_";
    default:
      return "";
  }
}

// An unknown kind gives an empty directory and extension, so "WEEK12" becomes "WEEK12." with a
// bare dot.
std::string KindPath(std::string_view name, int kind) {
  std::string_view bare = DosFilePart(name);
  // A name that is only a directory part leaves nothing to extend, so just the kind's directory
  // comes back.
  if (bare.empty()) return KindDir(kind);
  return KindDir(kind) + std::string(DosStem(bare)) + "." + KindExt(kind);
}

bool FileExists(Suite& s, std::string_view name) {
  return PlatformFileExists(s.os, name);
}

void Beep(Suite& s, BeepKind kind) {
  // A zero SoundOn silences every kind, the low beep of each message included.
  if (s.def.SoundOn == 0) return;
  auto play = [&s](std::initializer_list<Tone> tones) {
    for (const Tone& t : tones) s.os.Sound(t.hz, t.ms);
  };
  switch (kind) {
    case kBeepLow:
      play({{220, 100}});
      break;
    case kBeepMiddle:
      play({{440, 100}});
      break;
    case kBeepHigh:
      play({{880, 100}});
      break;
    case kBeepFalling:
      play({{880, 30}, {440, 30}, {220, 30}});
      break;
    default:
      break;
  }
}

char MessagePrompt(Suite& s, std::string_view text) {
  Beep(s, kBeepLow);
  // With no prompter nothing is shown and the answer is 27 (the Esc character), which is neither
  // 'Y' nor 'N'.
  if (!s.prompt) return 27;
  char c = s.prompt->Ask(text);
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool ReportIoError(Suite& s, std::string_view text) {
  int e = s.os.TakeIoResult();
  if (e == 0) return false;
  MessagePrompt(s, std::string(text) + " (" + std::to_string(e) + ")");
  return true;
}

void LoadSuiteDef(Suite& s) {
  bool known = false;
  if (FileExists(s, "QNT.DEF")) {
    RecordFile f(s.os, sizeof(SuiteDef));
    f.OpenRead("QNT.DEF");
    f.Read(&s.def);
    f.Close();
    // After a read error the lotto header is left as it was and no fallback search runs.
    if (ReportIoError(s, " Error loading QNT.DEF")) return;
    // The name must stay inside "L\": a name with a directory part counts as missing.
    known = IsBareDosName(s.def.LottoFile.str()) &&
            FileExists(s, KindDir(kKindLotto) + s.def.LottoFile.str());
  }
  // QNT.DEF is missing, or its lotto name is not a bare name or the file is not in L\: the first
  // non-directory entry that FindAll returns for L\*._L_ is taken, and a nonzero FindAll result
  // leaves known false.
  if (!known) {
    std::vector<DirEntry> found;
    if (s.os.FindAll(KindDir(kKindLotto) + "*." + KindExt(kKindLotto), kAttrAny, found) == 0) {
      for (const DirEntry& e : found) {
        if (e.attr & kAttrDirectory) continue;
        s.def.LottoFile.set(e.name);
        known = true;
        break;
      }
    }
  }
  if (known) {
    // Reading into a copy means a failed read leaves s.lotto untouched.
    LottoHeader h = s.lotto;
    bool ok = ReadFirstRecord(s.os, KindDir(kKindLotto) + s.def.LottoFile.str(), &h, sizeof h);
    s.os.TakeIoResult();  // a failure here is not reported and leaves nothing behind
    if (ok) s.lotto = h;
  }
}

bool SuiteDefModified(Suite& s) {
  SuiteDef onDisk;
  ReadFirstRecord(s.os, "QNT.def", &onDisk, sizeof onDisk);
  // A failed read shows its message and counts as unmodified, so no save is offered.
  if (ReportIoError(s, "Problem while loading QNT.def, aborting")) return false;
  return !SameBytes(onDisk, s.def);
}

void SaveSuiteDef(Suite& s) {
  // Only 'N' skips the save: Enter, Esc and the 27 given when there is no prompter all go on to
  // write.
  if (MessagePrompt(s, " QNT.Def was modified. Save changes  Y/n ") == 'N') return;
  int e = ReplaceFile(s.os, "QNT.DEF", &s.def, sizeof s.def);
  // ReplaceFile returns its error as a number; storing it as the I/O result lets ReportIoError
  // show and clear it like any other failure.
  s.os.SetIoResult(e);
  ReportIoError(s, "Error saving QNT.Def file");
}

}  // namespace qnt
