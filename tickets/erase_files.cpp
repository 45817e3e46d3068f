#include "tickets/erase_files.h"

#include "kit/dir_list.h"
#include "platform/dos_error.h"

namespace qnt {
namespace {

// A name or path as the message window can show it: control characters become "?".
std::string Shown(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

// The DOS error of erasing the file `name` of directory `dir`, 0 when it is gone. Only an
// entry of exactly that name is deleted: a name that holds a path separator, or one that
// is no longer there (a name the path lookup would match case-blind to another file), is
// refused; so are directories and read-only files, as DOS refuses them.
int EraseIn(Platform& os, std::string_view dir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("\\/") != std::string_view::npos)
    return kDosFileNotFound;
  std::vector<DirEntry> found;
  int e = os.FindAll(std::string(dir) + "*.*", kAttrAny, found);
  if (e != 0) return e == kDosNoMoreFiles ? kDosFileNotFound : e;
  const DirEntry* entry = nullptr;
  for (const DirEntry& d : found)
    if (d.name == name) {
      entry = &d;
      break;
    }
  if (!entry) return kDosFileNotFound;
  if (entry->attr & (kAttrDirectory | kAttrVolume | kAttrReadOnly)) return kDosAccessDenied;
  return os.Delete(std::string(dir) + std::string(name));
}

// Splits a path at its last "\" or "/": the directory keeps the separator.
void SplitPath(std::string_view path, std::string_view& dir, std::string_view& name) {
  size_t p = path.find_last_of("\\/");
  dir = p == std::string_view::npos ? std::string_view() : path.substr(0, p + 1);
  name = p == std::string_view::npos ? path : path.substr(p + 1);
}

// Erases `name` of `dir`; a folder that no longer lies within `root` (when one is given)
// has nothing erased in it.
bool EraseReported(Suite& s, std::string_view root, std::string_view dir, std::string_view name) {
  const bool inside = root.empty() || FolderWithin(s.os, dir, root);
  if (inside && EraseIn(s.os, dir, name) == 0) return true;
  MessagePrompt(s, "Unable to erase " + Shown(std::string(dir) + std::string(name)));
  return false;
}

}  // namespace

std::vector<std::string> EraseListHiddenExtensions() {
  return {"EXE", "HLP", "DEF", "REP", "BAT", ""};
}

bool EraseOneFile(Suite& s, std::string_view path) {
  std::string_view dir, name;
  SplitPath(path, dir, name);
  return EraseReported(s, "", dir, name);
}

bool EraseOrPickFile(Suite& s, Console& con, const HelpProc& help, std::string& text, int mode,
                     Rect box) {
  DirList list(con, s.os, box, ColorSet::FromBytes(s.def.Colors));
  if (list.InitError() != kErrNone) {
    MessagePrompt(s, "Failed to Init DirList");
    return false;
  }
  list.AddHeader(mode == kPickDriverMode ? kPickDriverHeader : kEraseListHeader,
                 kHeaderBottomCenter);
  list.SetVScrollBar(true);
  list.SetHelpProc(help);
  list.SetMouse(con.HasMouse());
  list.SetHelpTopic(kEraseListHelpTopic);
  list.SetHiddenExtensions(EraseListHiddenExtensions());
  list.SetShowDirectories(mode != kPickDriverMode);
  list.SetMaskHeader(kEraseListMaskWidth);
  list.SetDatePicture("Mm/dd/yy");
  list.SetTimePicture("Hh:mmt");
  list.SetMask(text + "*.*", kAttrAny);

  for (bool running = true; running;) {
    list.Process();
    switch (list.LastCommand()) {
      case kCmdSelect:
      case kCmdMouseSelect:
        if (!list.Chosen()) break;
        if (mode == kPickDriverMode) {
          text = list.ChosenName();
          running = false;
        } else if (MessagePrompt(s, "Erase " + Shown(list.ChosenName()) + "   y/N  ") == 'Y' &&
                   EraseReported(s, text, list.Directory(), list.ChosenName())) {
          list.Reread();
        }
        break;
      case kCmdError: {
        const std::string code = std::to_string(list.ErrorCode());
        con.screen.Write(Screen::kRows, 1, "Error " + code, con.screen.text_attr);
        // The menu beneath repaints the last row as soon as it runs again, so the error is
        // also told in the message window, where the user sees it.
        MessagePrompt(s, "Cannot read the directory " + Shown(list.Mask()) + " (" + code + ")");
        running = false;
        break;
      }
      case kCmdQuit:
      case kCmdStop:
        running = false;
        break;
      default:
        break;
    }
  }
  list.Erase();
  return true;
}

}  // namespace qnt
