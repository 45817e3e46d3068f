#include "kit/dir_list.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "kit/text/pad.h"
#include "kit/text/stamp_text.h"
#include "platform/dos_error.h"
#include "platform/dos_name.h"

namespace qnt {
namespace {

// A name as the screen can show it: control characters become "?".
std::string Printable(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

// The size column: the bytes right in 5, or kilobytes or megabytes when they do not fit.
std::string SizeText(int64_t size) {
  std::string t;
  if (size < 100000) {
    t = std::to_string(std::max<int64_t>(size, 0));
  } else if (size < int64_t{10000} * 1024) {
    t = std::to_string((size + 1023) / 1024) + "K";
  } else {
    t = std::to_string((size + 1024 * 1024 - 1) / (1024 * 1024)) + "M";
  }
  return PadLeft(t, 5);
}

// The extension of a name as stored on disk: what follows its last dot ("" for none).
std::string_view Extension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool IsDotDot(const DirEntry& e) {
  return e.name == "..";
}

}  // namespace

DirList::DirList(Console& con, Platform& os, Rect inner, const ColorSet& colors, unsigned options)
    : ModalWindow(con, inner, colors, options), os_(os) {}

void DirList::SetHiddenExtensions(std::vector<std::string> extensions) {
  hidden_exts_ = std::move(extensions);
}

void DirList::SetMaskHeader(int width) {
  mask_width_ = std::max(1, width);
  if (mask_header_ < 0) {
    mask_header_ = static_cast<int>(headers_.size());
    AddHeader("", kHeaderTopCenter);
  }
}

int DirList::SetMask(std::string pathMask, uint8_t attrs) {
  dir_ = std::string(DosDirPart(pathMask));
  name_mask_ = std::string(DosFilePart(pathMask));
  if (name_mask_.empty()) name_mask_ = "*.*";
  root_ = dir_;
  attrs_ = attrs;
  current_ = 0;
  top_ = 0;
  return Reread();
}

bool DirList::Listed(const DirEntry& e) const {
  if (e.name.empty() || e.name == ".") return false;
  if (e.attr & kAttrVolume) return false;
  if (e.attr & kAttrDirectory) {
    if (!show_dirs_) return false;
    // Above the root the list does not go.
    if (IsDotDot(e)) return !DosNameEquals(dir_, root_);
    // Nor out of it through a link, to another folder or up: judged by where the folder
    // really lies, not by its name.
    return e.name.find_first_of("\\/") == std::string::npos &&
           FolderWithin(os_, dir_ + e.name, root_);
  }
  std::string_view ext = Extension(e.name);
  for (const std::string& hidden : hidden_exts_)
    if (DosNameEquals(ext, hidden)) return false;
  return true;
}

int DirList::Reread() {
  read_error_ = 0;
  try {
    std::vector<DirEntry> found;
    // A folder below the root that has since been replaced by a link out of it is not read.
    int e = dir_ == root_ || FolderWithin(os_, dir_, root_)
                ? os_.FindAll(dir_ + name_mask_, attrs_, found)
                : kDosPathNotFound;
    if (e != 0 && e != kDosNoMoreFiles) {
      entries_.clear();
      read_error_ = e;
    } else {
      std::vector<DirEntry> kept;
      kept.reserve(found.size());
      for (DirEntry& d : found)
        if (Listed(d)) kept.push_back(std::move(d));
      // ".." leads the list; the rest in ascending name order, names equal but for case
      // in byte order, so that they always stand in the same order.
      std::stable_sort(kept.begin(), kept.end(), [](const DirEntry& a, const DirEntry& b) {
        if (IsDotDot(a) != IsDotDot(b)) return IsDotDot(a);
        if (DosNameLess(a.name, b.name)) return true;
        if (DosNameLess(b.name, a.name)) return false;
        return a.name < b.name;
      });
      entries_ = std::move(kept);
    }
  } catch (const std::bad_alloc&) {
    entries_.clear();
    entries_.shrink_to_fit();
    read_error_ = kDosNotEnoughMemory;
  }
  Move(current_);
  return read_error_;
}

void DirList::SetCurrent(int i) {
  Move(i);
}

void DirList::Move(int to) {
  if (entries_.empty()) {
    current_ = 0;
    top_ = 0;
    return;
  }
  current_ = std::clamp(to, 1, Count());
  int index = current_ - 1;
  if (index < top_) top_ = index;
  if (index >= top_ + Rows()) top_ = index - Rows() + 1;
  top_ = std::clamp(top_, 0, std::max(0, Count() - Rows()));
}

std::string DirList::ChosenName() const {
  return current_ > 0 ? Entry(current_).name : std::string();
}

std::string DirList::ChosenPath() const {
  return current_ > 0 ? dir_ + Entry(current_).name : std::string();
}

std::string DirList::EntryLine(const DirEntry& e) const {
  const size_t width = static_cast<size_t>(inner_.Width());
  std::string line;
  if (e.name.size() <= 12) {
    line = Printable(e.name);
    line.resize(12, ' ');
    line += ' ';
    line += (e.attr & kAttrDirectory) ? "<dir>" : SizeText(e.size);
    line += ' ' + DosDateText(e.date, date_picture_);
    line += ' ' + DosTimeText(e.time, time_picture_);
  } else {
    line = Printable(e.name);
    // A name cut at the window's edge shows that it goes on.
    if (line.size() > width && width > 0) {
      line.resize(width - 1);
      line += '~';
    }
  }
  line.resize(width, ' ');
  return line;
}

void DirList::DrawContents() {
  Window::DrawContents();
  uint8_t normal = RoleAttr(kRoleText);
  uint8_t selected = RoleAttr(kRoleSelected);
  for (int r = 0; r < Rows(); ++r) {
    int index = top_ + r;
    if (index >= Count()) break;
    const DirEntry& e = entries_[static_cast<size_t>(index)];
    con_.screen.Write(inner_.y1 + r, inner_.x1, EntryLine(e),
                      index + 1 == current_ ? selected : normal);
  }
}

void DirList::Draw() {
  if (mask_header_ >= 0 && mask_header_ < static_cast<int>(headers_.size())) {
    std::string mask = Mask();
    if (static_cast<int>(mask.size()) > mask_width_) {
      // The end of the path says where the list is; its front gives way.
      size_t keep = static_cast<size_t>(std::max(0, mask_width_ - 3));
      mask = std::string("...").substr(0, static_cast<size_t>(std::min(3, mask_width_))) +
             mask.substr(mask.size() - keep);
    }
    headers_[static_cast<size_t>(mask_header_)].text = Printable(mask);
  }
  SetScrollPos(std::max(0, current_ - 1), std::max(0, Count() - 1));
  Window::Draw();
}

int DirList::EnterDirectory() {
  const DirEntry& e = Entry(current_);
  std::string before = dir_;
  int beforeCurrent = current_;
  std::string left;  // the directory left by "..", highlighted again above
  if (IsDotDot(e)) {
    if (DosNameEquals(dir_, root_)) return 0;
    // Drops the last directory and its closing "\".
    size_t cut = dir_.size() < 2 ? std::string::npos : dir_.find_last_of("\\/", dir_.size() - 2);
    size_t from = cut == std::string::npos ? 0 : cut + 1;
    left = dir_.substr(from, dir_.size() - 1 - from);
    dir_.resize(from);
  } else {
    // A name that holds a path separator cannot be reached through a path, and a folder
    // that lies outside the root is not entered.
    if (e.name.find_first_of("\\/") != std::string::npos) return 0;
    if (!FolderWithin(os_, dir_ + e.name, root_)) return kDosPathNotFound;
    dir_ += e.name + "\\";
  }
  current_ = 1;
  top_ = 0;
  int err = Reread();
  if (err != 0) {
    // The list stays where it was; the caller learns the error.
    dir_ = before;
    current_ = beforeCurrent;
    Reread();
    return err;
  }
  for (int i = 1; i <= Count() && !left.empty(); ++i)
    if (Entry(i).name == left) {
      Move(i);
      break;
    }
  return 0;
}

Command DirList::Choose(Command command) {
  if (current_ == 0) return kCmdNone;
  if (Entry(current_).attr & kAttrDirectory) {
    if (int err = EnterDirectory(); err != 0) {
      SetError(err);
      return kCmdError;
    }
    return kCmdNone;
  }
  return command;
}

bool DirList::BeginModal() {
  error_code_ = 0;
  if (read_error_ != 0) {
    SetError(read_error_);
    return false;
  }
  Move(current_);
  return ModalWindow::BeginModal();
}

Command DirList::HandleEvent(const Event& e) {
  if (e.kind == Event::kKey) {
    switch (e.key) {
      case kKeyEnter:
        return Choose(kCmdSelect);
      case kKeyEsc:
        return kCmdQuit;
      case kKeyUp:
        Move(current_ - 1);
        break;
      case kKeyDown:
        Move(current_ + 1);
        break;
      case kKeyPgUp:
        top_ = std::max(0, top_ - Rows());
        Move(current_ - Rows());
        break;
      case kKeyPgDn:
        top_ = std::min(std::max(0, Count() - Rows()), top_ + Rows());
        Move(current_ + Rows());
        break;
      case kKeyHome:
      case kKeyCtrlPgUp:
        Move(1);
        break;
      case kKeyEnd:
      case kKeyCtrlPgDn:
        Move(Count());
        break;
      default: {
        // A letter or digit: the next name that begins with it.
        const char ch = KeyChar(e.key);
        if (!std::isalnum(static_cast<unsigned char>(ch)) || Count() == 0) break;
        const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (int step = 1; step <= Count(); ++step) {
          const int i = (current_ - 1 + step) % Count() + 1;
          const std::string& n = Entry(i).name;
          if (!n.empty() && std::toupper(static_cast<unsigned char>(n[0])) == want) {
            Move(i);
            break;
          }
        }
        break;
      }
    }
    return kCmdNone;
  }
  if (e.kind != Event::kMouse) return kCmdNone;
  if (e.buttons == kMouseRight) return kCmdQuit;
  if (e.buttons != kMouseLeft) return kCmdNone;
  if (vscroll_ && e.col == frame_.x2 && e.row >= inner_.y1 && e.row <= inner_.y2) {
    if (Count() > 0 && Rows() > 1) Move(1 + (e.row - inner_.y1) * (Count() - 1) / (Rows() - 1));
    return kCmdNone;
  }
  if (!inner_.Contains(e.row, e.col)) return kCmdNone;
  const int index = top_ + e.row - inner_.y1 + 1;
  if (index > Count()) return kCmdNone;
  if (index == current_) return Choose(kCmdMouseSelect);
  Move(index);
  return kCmdNone;
}

}  // namespace qnt
