/*
 * Resolves the names given to qntticket into files and reads the header of a lotto file, reporting
 * every failure as message text. TicketFileOf turns a name into a ToolFile. A name with a folder
 * or extension is taken as a path on the tool's own files. A bare stem becomes a ticket path of
 * the suite, spelt as typed if that file exists, otherwise in capitals. LoadToolLotto takes the
 * lotto from --lotto or from the suite's settings, which it loads through a ToolPrompter. That
 * prompter answers every question 'N' and counts the messages it shows, so any message there means
 * failure.
 */
#include "tools/ticket_tool_files.h"

#include <algorithm>
#include <ostream>

#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "platform/record_file.h"
#include "tools/utf8_text.h"

namespace qnt {
namespace {

// A longer stem is rejected, never shortened.
constexpr size_t kMaxStem = 8;

// A character a DOS file name may hold.
bool DosNameChar(char c) {
  // Only ASCII letters, digits and this punctuation pass, so a space, a '.' and any byte above
  // 0x7F make a name invalid.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool IsDosStem(std::string_view name) {
  return !name.empty() && name.size() <= kMaxStem &&
         std::all_of(name.begin(), name.end(), DosNameChar);
}

// A DOS path of the suite as the user sees it: "T/WEEK12._T_", spelt as on the disk.
std::string SuitePathShown(Platform& os, std::string_view path) {
  std::string host = os.HostPath(path);
  // If HostPath("") is "/s" and the host path is "/s/T/WEEK12._T_", the result is "T/WEEK12._T_";
  // a path outside the root is returned whole.
  const std::string root = os.HostPath("") + "/";
  if (host.compare(0, root.size(), root) == 0) host.erase(0, root.size());
  return host;
}

std::string Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  // For "  AB C " the first kept index is 2 and the last is 5, giving "AB C"; an empty or
  // all-space string gives "".
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

}  // namespace

char ToolPrompter::Ask(std::string_view text) {
  // LoadToolLotto reads this count to tell that loading the suite raised a message.
  ++shown;
  err_ << kTicketToolName << ": " << Cp437ToUtf8(Trimmed(text)) << '\n';
  return 'N';
}

bool TicketFileOf(TicketToolContext& c, std::string_view name, ToolFile& file, std::string& error) {
  // A slash or dot anywhere skips the stem check, and the name is used as given for both path and
  // message.
  if (name.find('/') != std::string_view::npos || name.find('.') != std::string_view::npos) {
    file = {&c.files, std::string(name), std::string(name)};
    return true;
  }
  if (!IsDosStem(name)) {
    error = "\"" + Cp437ToUtf8(name) +
            "\" is no ticket name: 1 to 8 letters, digits or !#$%&'()-@^_`{}~ "
            "(or a path with a folder or an extension)";
    return false;
  }
  file.os = &c.suite;
  file.path = KindPath(name, kKindTicket);
  // The capitalised path is not checked for existence, so it also names a ticket file not yet
  // created.
  if (!ToolFileExists(file)) file.path = KindPath(DosUpper(name), kKindTicket);
  file.shown = SuitePathShown(c.suite, file.path);
  return true;
}

bool ToolFileExists(const ToolFile& file, bool* folder) {
  uint8_t attr = 0;
  // Only a zero result from GetAttr counts as present; any other value means absent.
  const bool there = file.os->GetAttr(file.path, attr) == 0;
  if (folder) *folder = there && (attr & kAttrDirectory);
  return there;
}

bool LoadToolLotto(TicketToolContext& c, const std::string* name, LottoHeader& lotto,
                   std::string& shown, std::string& error) {
  std::string path;
  if (name) {
    std::string_view stem = DosStem(*name);
    // The extension may be empty or must equal the lotto kind's extension under DosNameEquals.
    if (!IsBareDosName(*name) || !IsDosStem(stem) ||
        !(DosExtension(*name).empty() || DosNameEquals(DosExtension(*name), KindExt(kKindLotto)))) {
      error = "--lotto takes the name of a lotto file of L/, such as LOTTO649";
      return false;
    }
    path = KindPath(stem, kKindLotto);
  } else {
    ToolPrompter prompter(c.err);
    Suite s(c.suite, &prompter);
    LoadSuiteDef(s);
    if (prompter.shown > 0) {
      error = "the suite's settings cannot be read, so its current lotto is not known";
      return false;
    }
    if (s.def.LottoFile.len == 0) {
      error =
          "no current lotto: this folder has no lotto file in L/ (run qntticket in a "
          "suite folder, or name a lotto with --lotto)";
      return false;
    }
    path = KindDir(kKindLotto) + s.def.LottoFile.str();
  }
  shown = SuitePathShown(c.suite, path);
  if (!PlatformFileExists(c.suite, path)) {
    error = "no lotto file " + shown;
    return false;
  }
  LottoHeader h{};
  // A read failure is not returned by ReadFirstRecord but fetched from TakeIoResult just after it;
  // a file shorter than the header gives kDosReadPastEnd.
  ReadFirstRecord(c.suite, path, &h, sizeof h);
  if (int e = c.suite.TakeIoResult(); e != 0) {
    error = "cannot read the lotto file " + shown + ": " +
            (e == kDosReadPastEnd ? "shorter than its 120-byte header" : DosErrorWords(e));
    return false;
  }
  // On failure `lotto` is left untouched, though `shown` is already set once a path is chosen.
  lotto = h;
  return true;
}

std::string DosErrorWords(int dosError) {
  std::string words;
  switch (dosError) {
    case kDosFileNotFound:
      words = "no such file";
      break;
    case kDosPathNotFound:
      words = "no such folder";
      break;
    case kDosTooManyOpenFiles:
      words = "too many open files";
      break;
    case kDosAccessDenied:
      words = "access denied";
      break;
    case kDosDiskReadError:
      words = "read error";
      break;
    case kDosReadPastEnd:
      words = "the file ends too early";
      break;
    case kDosDiskWrite:
      words = "the disk is full or cannot be written";
      break;
    default:
      words = "failed";
      break;
  }
  // An unlisted number gives, for example, "failed (DOS error 87)".
  return words + " (DOS error " + std::to_string(dosError) + ")";
}

}  // namespace qnt
