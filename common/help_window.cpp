/*
 * Lays out a help topic's text into fixed pages of cells and runs the help window over those
 * pages. HelpLayout::Of walks the text byte by byte, turning line, page, cross-reference and
 * emphasis bytes into page breaks, Xref records and cell levels; XrefsOn then lists the references
 * a page can select. ShowTopic loops, either running the index pick list (topic 0) or loading and
 * running a topic, and each run returns a Next that picks the following place. cur_ holds the
 * current place and history_ the places left. LoadTopic must run before RunTopic, since
 * HandleEvent and DrawContents read layout_ and cur_.
 */
#include "common/help_window.h"

#include <algorithm>
#include <cstdlib>

#include "kit/pick_list.h"

namespace qnt {
namespace {

// The command the index's pick list ends with on Alt-F1 (back).
constexpr Command kCmdHelpBack{150};
constexpr int kTitleMax = 60;  // the title header, its blank on each side included

// These bytes toggle a level: one equal to the innermost open level closes it, any other opens a
// new one.
bool IsLevelByte(uint8_t b) {
  return b == kHelpEmph1 || b == kHelpEmph2 || b == kHelpEmph3 || b == kHelpXrefText;
}

// Any byte that is not a level, 0 included, draws as plain text.
int RoleOfLevel(uint8_t level) {
  switch (level) {
    case kHelpEmph1:
      return kRoleHelpEmph1;
    case kHelpEmph2:
      return kRoleHelpEmph2;
    case kHelpEmph3:
      return kRoleHelpEmph3;
    case kHelpXrefText:
      return kRoleHelpXref;
    default:
      return kRoleText;
  }
}

// What the window shows in place of a topic it cannot show.
std::string ErrorText(int topic, int error) {
  // Topic 0 names the index. For example, topic 12 with kHelpNoTopic gives "Help topic 12 is not
  // in the help file".
  std::string what = topic == 0 ? "The help index" : "Help topic " + std::to_string(topic);
  std::string why = error == kHelpNoTopic     ? " is not in the help file"
                    : error == kHelpBadFormat ? " is damaged in the help file"
                                              : " could not be read from the help file";
  return "\r" + what + why + " (error " + std::to_string(error) +
         ").\r\rF1 shows the help index, Alt-F1 goes back, Esc leaves the help.";
}

}  // namespace

HelpLayout HelpLayout::Of(std::string_view text) {
  HelpLayout out;
  struct Level {
    uint8_t byte;
    int xref;
  };
  // A stack of open levels, at most kMaxLevels deep. A level byte that would open a fifth level is
  // dropped, though it still clears pendingXref.
  std::vector<Level> open;
  int page = 0, row = 0, col = 0;
  int pendingXref = -1;  // the cross-reference whose number was read, waiting for its 5
  int xrefsSeen = 0;
  // Returns false once the page count reaches kMaxPages, which ends the layout. A break starting a
  // 21st page stops the loop with page equal to 20.
  auto newPage = [&] {
    ++page;
    row = 0;
    col = 0;
    return page < kMaxPages;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (b == kHelpEnd) break;
    if (b == kHelpLine) {
      col = 0;
      // Reaching row 21 starts a new page, so a page holds rows 0..20.
      if (++row >= kRows && !newPage()) break;
      continue;
    }
    if (b == kHelpPage) {
      // Ignored at the top of a page.
      if ((row != 0 || col != 0) && !newPage()) break;
      continue;
    }
    if (b == kHelpXref) {
      if (i + 2 >= text.size()) break;  // a reference cut off by the end of the text
      // The target is stored low byte first: 0x34 then 0x12 gives topic 0x1234.
      int target = static_cast<uint8_t>(text[i + 1]) | static_cast<uint8_t>(text[i + 2]) << 8;
      i += 2;
      // References past the fiftieth are still counted but not recorded. Resetting pendingXref
      // makes their text open a level with no reference.
      pendingXref = -1;
      if (xrefsSeen++ < kMaxXrefs) {
        out.xrefs.push_back(Xref{target});
        pendingXref = static_cast<int>(out.xrefs.size()) - 1;
      }
      continue;
    }
    if (IsLevelByte(b)) {
      if (!open.empty() && open.back().byte == b) {
        open.pop_back();
      } else if (open.size() < kMaxLevels) {
        open.push_back(Level{b, b == kHelpXrefText ? pendingXref : -1});
      }
      // Any reference-text byte, opening or closing, uses up the pending reference, so only the
      // next such byte links to it.
      if (b == kHelpXrefText) pendingXref = -1;
      continue;
    }
    // Characters past column 76 are dropped, but col still advances, so a long line is cut rather
    // than wrapped.
    if (col < kCols) {
      // Pages are only added when a character lands on them. Trailing breaks therefore add no
      // empty page, while a skipped page before a filled one stays blank.
      if (static_cast<int>(out.pages.size()) <= page) out.pages.resize(page + 1);
      Cell& c = out.pages[page][row][col];
      c.ch = b;
      c.level = open.empty() ? 0 : open.back().byte;
      // The innermost open level carrying a reference owns the cell. Its first cell fixes the
      // reference's position, and a nonzero count makes it selectable.
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->xref >= 0) {
          c.xref = static_cast<int8_t>(it->xref);
          Xref& x = out.xrefs[it->xref];
          if (x.cells++ == 0) {
            x.page = page;
            x.row = row;
            x.col = col;
          }
          break;
        }
      }
    }
    ++col;
  }
  // An empty text, or one of breaks alone, still yields one blank page.
  if (out.pages.empty()) out.pages.resize(1);
  return out;
}

// A reference is listed only on the page of its first visible cell, even if its text runs onto the
// next page.
std::vector<int> HelpLayout::XrefsOn(int page) const {
  std::vector<int> ids;
  for (size_t i = 0; i < xrefs.size(); ++i)
    if (xrefs[i].cells > 0 && xrefs[i].page == page) ids.push_back(static_cast<int>(i));
  return ids;
}

HelpWindow::HelpWindow(Console& con, const ColorSet& colors, HelpFile& file, bool mouse)
    : ModalWindow(con, Rect{2, 3, 79, 23}, colors, kWinDefault | kWinShadow | kWinVScroll),
      file_(file),
      mouse_on_(mouse) {
  SetFrameStyle(kFrameDouble);
  SetMouse(mouse);
  more_ = MorePrompt{" PgUp/PgDn for more ", 2, 4, 7, 4, 6, 1};
}

void HelpWindow::Push(const Place& p) {
  // Keeps at most kHistory places, dropping the oldest first.
  if (history_.size() == kHistory) history_.pop_front();
  history_.push_back(p);
}

void HelpWindow::LoadTopic() {
  std::string_view text;
  int e = file_.LoadTopic(cur_.topic, text);
  std::string name;
  if (e == 0) e = file_.TopicName(cur_.topic, name);
  // A topic that cannot be read is shown as a one-topic text explaining the error, with no title.
  if (e != 0) {
    last_error_ = e;
    layout_ = HelpLayout::Of(ErrorText(cur_.topic, e));
    title_.clear();
  } else {
    layout_ = HelpLayout::Of(text);
    title_ = name;
  }
  int pages = static_cast<int>(layout_.pages.size());
  // A place taken from the history may name a page past the end of the new layout. The layout
  // always has at least one page, so the clamp range is valid.
  cur_.page = std::clamp(cur_.page, 0, pages - 1);
  std::vector<int> ids = layout_.XrefsOn(cur_.page);
  if (std::find(ids.begin(), ids.end(), cur_.xref) == ids.end()) cur_.xref = -1;
}

void HelpWindow::DrawContents() {
  Window::DrawContents();
  if (layout_.pages.empty()) return;
  const HelpLayout::Page& page =
      layout_.pages[std::clamp<size_t>(cur_.page, 0, layout_.pages.size() - 1)];
  uint8_t selected = RoleAttr(kRoleHelpXrefSelected);
  for (int r = 0; r < HelpLayout::kRows; ++r) {
    for (int c = 0; c < HelpLayout::kCols; ++c) {
      const HelpLayout::Cell& cell = page[r][c];
      uint8_t attr =
          cell.xref >= 0 && cell.xref == cur_.xref ? selected : RoleAttr(RoleOfLevel(cell.level));
      // The +1 column offset puts layout column 0 at the window's column 2. HandleEvent uses the
      // same offset for mouse clicks.
      con_.screen.Put(inner_.y1 + r, inner_.x1 + 1 + c, cell.ch, attr);
    }
  }
}

void HelpWindow::DrawTopic() {
  ClearHeaders();
  if (!title_.empty()) {
    // At most 58 characters, so with a blank on each side the header fits in kTitleMax.
    std::string t = title_.substr(0, kTitleMax - 2);
    AddHeader(" " + t + " ", kHeaderTopCenter);
  }
  AddHeader(" F1 Help Index ", kHeaderBottomLeft);
  int pages = static_cast<int>(layout_.pages.size());
  SetScrollPos(cur_.page, pages - 1);
  Draw();
  AttrPair fa = frame_attr_ ? *frame_attr_ : colors_.Pair(kRoleFrame);
  DrawMorePrompt(*this, more_, cur_.page > 0, cur_.page < pages - 1, fa);
  // With the mouse on, the top-left frame corner is marked. A left click there goes back.
  if (MouseOn()) con_.screen.Put(frame_.y1, frame_.x1, 4, Attr(fa));
}

void HelpWindow::SelectXref(int key) {
  std::vector<int> ids = layout_.XrefsOn(cur_.page);
  if (ids.empty()) return;
  int n = static_cast<int>(ids.size());
  int pos = static_cast<int>(std::find(ids.begin(), ids.end(), cur_.xref) - ids.begin());
  // With no selection, pos is -1, so Tab picks the first reference and Shift-Tab the last. For
  // example, with n = 3, Tab gives 0 and Shift-Tab gives 2.
  if (pos == n) pos = -1;
  switch (key) {
    case kKeyTab:
    case kKeyRight:
      pos = (pos + 1) % n;
      break;
    case kKeyShiftTab:
    case kKeyLeft:
      pos = pos <= 0 ? n - 1 : pos - 1;
      break;
    case kKeyDown:
    // Up and Down move to the nearest row beyond the current reference, preferring on that row the
    // reference whose first column is closest. With none beyond, the selection stays.
    case kKeyUp: {
      if (pos < 0) {
        pos = key == kKeyDown ? 0 : n - 1;
        break;
      }
      const HelpLayout::Xref& at = layout_.xrefs[ids[pos]];
      int best = -1;
      for (int i = 0; i < n; ++i) {
        const HelpLayout::Xref& x = layout_.xrefs[ids[i]];
        bool beyond = key == kKeyDown ? x.row > at.row : x.row < at.row;
        if (!beyond) continue;
        if (best < 0) {
          best = i;
          continue;
        }
        const HelpLayout::Xref& b = layout_.xrefs[ids[best]];
        bool nearerRow = key == kKeyDown ? x.row < b.row : x.row > b.row;
        if (nearerRow || (x.row == b.row && std::abs(x.col - at.col) < std::abs(b.col - at.col)))
          best = i;
      }
      if (best >= 0) pos = best;
      break;
    }
    default:
      return;
  }
  cur_.xref = ids[pos];
}

Command HelpWindow::HandleEvent(const Event& e) {
  const int pages = static_cast<int>(layout_.pages.size());
  if (e.kind == Event::kKey) {
    switch (e.key) {
      case kKeyEsc:
        return kCmdQuit;
      case kKeyAltF1:
        return kCmdHelpBack;
      case kKeyPgUp:
      case kKeyPgDn:
      case kKeyHome:
      case kKeyCtrlPgUp:
      case kKeyEnd:
      case kKeyCtrlPgDn: {
        int to = e.key == kKeyPgUp                            ? cur_.page - 1
                 : e.key == kKeyPgDn                          ? cur_.page + 1
                 : e.key == kKeyHome || e.key == kKeyCtrlPgUp ? 0
                                                              : pages - 1;
        to = std::clamp(to, 0, pages - 1);
        // Turning to another page clears the selection, because references belong to one page.
        if (to != cur_.page) {
          cur_.page = to;
          cur_.xref = -1;
        }
        break;
      }
      case kKeyTab:
      case kKeyShiftTab:
      case kKeyLeft:
      case kKeyRight:
      case kKeyUp:
      case kKeyDown:
        SelectXref(e.key);
        break;
      case kKeyEnter:
        if (cur_.xref >= 0) {
          follow_ = layout_.xrefs[cur_.xref].target;
          return kCmdSelect;
        }
        break;
      default:
        break;
    }
  } else if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons == kMouseLeft) {
      if (e.row == frame_.y1 && e.col == frame_.x1) return kCmdHelpBack;
      // Mouse coordinates are turned into layout cells with the same offset DrawContents uses.
      int r = e.row - inner_.y1, c = e.col - inner_.x1 - 1;
      if (r >= 0 && r < HelpLayout::kRows && c >= 0 && c < HelpLayout::kCols) {
        int x = layout_.pages[cur_.page][r][c].xref;
        // A click on the selected reference follows it. A first click only selects it, and only on
        // the page where the reference begins.
        if (x >= 0 && x == cur_.xref) {
          follow_ = layout_.xrefs[x].target;
          return kCmdSelect;
        }
        if (x >= 0 && layout_.xrefs[x].page == cur_.page) cur_.xref = x;
      }
    }
  }
  return kCmdNone;
}

HelpWindow::Next HelpWindow::RunTopic(int& target) {
  Process();
  switch (LastCommand()) {
    // With no help procedure installed, F1 ends the loop with kCmdHelp, which opens the index.
    // Every other command except back leaves the help.
    case kCmdHelp:
      return Next::kIndex;
    case kCmdSelect:
      target = follow_;
      return Next::kFollow;
    default:
      return LastCommand() == kCmdHelpBack ? Next::kBack : Next::kLeave;
  }
}

HelpWindow::Next HelpWindow::RunIndex(int& target) {
  std::vector<HelpIndexEntry> entries;
  int e = file_.ReadIndex(entries);
  // An unreadable index is shown as an error topic, so the keys of a topic page apply to it.
  if (e != 0) {
    last_error_ = e;
    layout_ = HelpLayout::Of(ErrorText(0, e));
    title_.clear();
    cur_.page = 0;
    cur_.xref = -1;
    return RunTopic(target);
  }
  size_t longest = file_.Header().longest_name;
  // The entry width is the longest name, from the header or from any entry, plus a blank on each
  // side.
  for (const HelpIndexEntry& en : entries) longest = std::max(longest, en.name.size());
  PickList list(
      con_, inner_, colors_, static_cast<int>(longest) + 2, static_cast<int>(entries.size()),
      [&](int i) { return " " + entries[i - 1].name + " "; }, options_);
  list.SetFrameStyle(frame_style_);
  list.AddHeader(" Help Topic Index ", kHeaderTopCenter);
  list.SetMorePrompt(MorePrompt{" \x18\x19 for more ", 2, 1, 3, 1});
  list.SetVScrollBar(true);
  list.SetMouse(mouse_on_);
  list.BindKey(kKeyAltF1, kCmdHelpBack);
  // Pick-list choices count from 1, while cur_.page holds the entry's number minus one.
  list.SetChoice(cur_.page + 1);
  Next next = Next::kLeave;
  for (;;) {
    list.Process();
    Command cmd = list.LastCommand();
    // F1 inside the index just runs the list again.
    if (cmd == kCmdHelp) continue;  // F1 or both buttons in the index itself
    if (list.Chosen()) {
      target = entries[list.Choice() - 1].topic;
      next = Next::kChoose;
    } else if (cmd == kCmdHelpBack) {
      next = Next::kBack;
    }
    break;
  }
  // Remembers the entry, so the index reopens where it was left.
  cur_.page = std::max(0, list.Choice() - 1);
  index_choice_ = list.Choice();
  list.Erase();
  return next;
}

void HelpWindow::ShowTopic(int topic) {
  last_error_ = 0;
  // Opening the index starts at the entry chosen last time.
  cur_ = Place{topic, topic == 0 ? std::max(0, index_choice_ - 1) : 0, -1};
  for (;;) {
    int target = 0;
    Next n;
    if (cur_.topic == 0) {
      n = RunIndex(target);
    } else {
      LoadTopic();
      n = RunTopic(target);
    }
    switch (n) {
      case Next::kLeave:
        // The place left is pushed, so the next ShowTopic can still go back to it.
        Push(cur_);
        Erase();
        return;
      case Next::kFollow:
      case Next::kIndex:
        Push(cur_);
        if (n == Next::kIndex) target = 0;
        cur_ = Place{target, target == 0 ? std::max(0, index_choice_ - 1) : 0, -1};
        break;
      case Next::kBack:
        // Going back with an empty history stays at the current place.
        if (!history_.empty()) {
          cur_ = history_.back();
          history_.pop_back();
        }
        break;
      case Next::kChoose:
        // Choosing from the index pushes no place, so going back skips the index and returns to
        // the place before it.
        cur_ = Place{target, 0, -1};
        break;
    }
  }
}

}  // namespace qnt
