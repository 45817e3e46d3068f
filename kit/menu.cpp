/*
 * Builds and runs a menu whose boxes all live in boxes_ (creation order, top box first), while
 * path_ holds the chain that is open now, from the top box down. MenuBox only keeps its items, its
 * highlighted index and its first build error, and draws them; Menu handles every key, click and
 * path change. Activate, Highlight and Open redraw only boxes already on the screen and end in
 * Announce, which passes the help line on only when the highlighted place changed. Draw settles
 * the path first, so places left stale by EnableItem or SetCurrent are put right before they show.
 */
#include "kit/menu.h"

#include <cctype>

namespace qnt {

char MenuItem::HotLetter() const {
  // hot_pos counts from 1, and a position outside the text gives 0; text "Exit" with hot_pos 2
  // answers 'X'.
  if (hot_pos < 1 || hot_pos > static_cast<int>(text.size())) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[hot_pos - 1])));
}

MenuBox::MenuBox(Menu& owner, Console& con, Rect inner, const ColorSet& colors, unsigned options)
    : Window(con, inner, colors, options), menu_(owner) {}

MenuBox& MenuBox::AddItem(std::string text, int row, int code, std::string help, int hotPos) {
  // Only the first error is kept, but the item is added either way; the duplicate check searches
  // every box of the menu, this one included.
  if (row < 1 || row > inner_.Height()) {
    if (item_error_ == kErrNone) item_error_ = kErrPartOutside;
  } else if (menu_.Find(code).box != nullptr) {
    if (item_error_ == kErrNone) item_error_ = kErrDuplicateCode;
  }
  MenuItem item;
  item.text = std::move(text);
  item.row = row;
  item.code = code;
  item.help = std::move(help);
  item.hot_pos = hotPos;
  size_t at = 0;
  while (at < items_.size() && items_[at].row <= row) ++at;
  items_.insert(items_.begin() + static_cast<long>(at), std::move(item));
  // Keeps current_ on the same item when one is inserted at or before it; -1 (none) stays -1.
  if (current_ >= static_cast<int>(at)) ++current_;
  return *this;
}

void MenuBox::DrawContents() {
  const int width = inner_.Width();
  con_.screen.Fill(inner_.y1, inner_.x1, inner_.y2, inner_.x2, ' ', RoleAttr(kRoleText));
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    std::string text = item.text;
    // Padding before the item-text procedure gives it exactly Width() characters to overwrite;
    // padding again undoes any change of length it made.
    text.resize(static_cast<size_t>(width), ' ');
    if (menu_.item_text_) {
      menu_.item_text_(text, item.code);
      text.resize(static_cast<size_t>(width), ' ');
    }
    // Selected wins over disabled, which wins over plain text.
    const bool selected = static_cast<int>(i) == current_;
    AttrPair attr = colors_.Pair(selected        ? kRoleSelected
                                 : !item.enabled ? kRoleDisabled
                                                 : kRoleText);
    // The leading blank shifts the text one column right, so cutting back to width drops the
    // padded text's last character.
    std::string line = " " + text;
    line.resize(static_cast<size_t>(width));
    WriteAt(item.row, 1, line, attr);
    // hot_pos < width keeps the letter inside the visible line; since line[p] is text[p-1],
    // hot_pos 1 draws text[0] at inner column 2.
    if (item.enabled && item.hot_pos >= 1 && item.hot_pos < width) {
      AttrPair hot = colors_.Pair(selected ? kRoleHotKeySelected : kRoleHotKey);
      WriteAt(item.row, item.hot_pos + 1, line.substr(static_cast<size_t>(item.hot_pos), 1), hot);
    }
  }
}

Menu::Menu(Console& con, Rect topInner, const ColorSet& colors, unsigned options)
    : Modal(con), con_(con), colors_(colors) {
  // The top box is path_'s first entry and CloseTo never removes it, so path_ is never empty.
  boxes_.push_back(std::make_unique<MenuBox>(*this, con, topInner, colors, options));
  boxes_.back()->SetFrameStyle(frame_style_);
  path_.push_back(boxes_.back().get());
}

MenuBox& Menu::AddSubMenu(int openerCode, Rect inner, unsigned options) {
  boxes_.push_back(std::make_unique<MenuBox>(*this, con_, inner, colors_, options));
  MenuBox* box = boxes_.back().get();
  box->SetFrameStyle(frame_style_);
  // The new box is created and returned even when the opener is missing or already opens a box;
  // that case only records kErrNoOpener.
  ItemPlace opener = Find(openerCode);
  if (opener.box == nullptr || opener.box->items_[static_cast<size_t>(opener.index)].submenu) {
    if (box_error_ == kErrNone) box_error_ = kErrNoOpener;
  } else {
    opener.box->items_[static_cast<size_t>(opener.index)].submenu = box;
  }
  return *box;
}

KitError Menu::InitError() const {
  // Errors come in this order: the sub-menu opener, then, box by box in creation order, the
  // window's own error before the first item error.
  if (box_error_ != kErrNone) return box_error_;
  for (const auto& b : boxes_) {
    if (b->InitError() != kErrNone) return b->InitError();
    if (b->item_error_ != kErrNone) return b->item_error_;
  }
  return kErrNone;
}

void Menu::SetFrameStyle(const FrameStyle& f) {
  frame_style_ = f;
  for (auto& b : boxes_) b->SetFrameStyle(f);
}

Menu::ItemPlace Menu::Find(int code) const {
  for (const auto& b : boxes_)
    for (size_t i = 0; i < b->items_.size(); ++i)
      if (b->items_[i].code == code) return ItemPlace{b.get(), static_cast<int>(i)};
  return ItemPlace{};
}

MenuBox* Menu::ParentOf(const MenuBox* box, int* index) const {
  for (const auto& b : boxes_)
    for (size_t i = 0; i < b->items_.size(); ++i)
      if (b->items_[i].submenu == box) {
        *index = static_cast<int>(i);
        return b.get();
      }
  return nullptr;
}

const MenuItem* Menu::FindItem(int code) const {
  ItemPlace p = Find(code);
  return p.box ? &p.box->items_[static_cast<size_t>(p.index)] : nullptr;
}

void Menu::EnableItem(int code, bool on) {
  ItemPlace p = Find(code);
  if (!p.box) return;
  p.box->items_[static_cast<size_t>(p.index)].enabled = on;
  // Only redraws; a highlight now sitting on a disabled item is moved by SettlePath on the next
  // Draw.
  if (Drawn())
    for (MenuBox* b : path_) b->Draw();
}

bool Menu::ItemEnabled(int code) const {
  const MenuItem* item = FindItem(code);
  return item && item->enabled;
}

int Menu::CurrentCode() const {
  const MenuItem* item = path_.back()->CurrentItem();
  return item ? item->code : 0;
}

int Menu::NextEnabled(const MenuBox& box, int from, int step) const {
  const int n = static_cast<int>(box.items_.size());
  if (n == 0) return -1;
  // A negative start sits just outside the list, so the first step lands on item 0 (step 1) or
  // item n-1 (step -1).
  int i = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int t = 0; t < n; ++t) {
    // The double modulo wraps negatives: n=4, i=0, step -1 gives ((-1 % 4) + 4) % 4 = 3. Each of
    // the n tries checks one item, so -1 means none is enabled.
    i = ((i + step) % n + n) % n;
    if (box.items_[static_cast<size_t>(i)].enabled) return i;
  }
  return -1;
}

int Menu::FirstEnabled(const MenuBox& box) const {
  return NextEnabled(box, -1, 1);
}
int Menu::LastEnabled(const MenuBox& box) const {
  return NextEnabled(box, -1, -1);
}

// Keeps the open path sound: a box stays open only while its parent's highlighted item is
// the enabled item that opens it, and every open box highlights an enabled item when it
// has one (a place whose item was disabled moves on to the next enabled item).
void Menu::SettlePath() {
  // Stops at the first box that needs repair, since closing the boxes below it leaves nothing
  // further to check.
  for (size_t k = 0; k < path_.size(); ++k) {
    MenuBox* b = path_[k];
    const int cur = b->current_;
    const bool usable = cur >= 0 && cur < static_cast<int>(b->items_.size()) &&
                        b->items_[static_cast<size_t>(cur)].enabled;
    if (!usable) {
      b->current_ = NextEnabled(*b, cur, 1);
      CloseTo(k + 1);
      return;
    }
    if (k + 1 < path_.size() && b->items_[static_cast<size_t>(cur)].submenu != path_[k + 1]) {
      CloseTo(k + 1);
      return;
    }
  }
}

void Menu::CloseTo(size_t depth) {
  // Depth 0 is raised to 1 so the top box stays open.
  if (depth < 1) depth = 1;
  while (path_.size() > depth) {
    // Innermost first, so the screens saved under nested boxes are put back in the reverse of the
    // order they were covered.
    path_.back()->Erase();
    path_.pop_back();
  }
}

void Menu::Open(MenuBox* box) {
  path_.push_back(box);
  const int cur = box->current_;
  // A highlight on a disabled item, or none at all, moves to the next enabled item, or to -1 when
  // there is none.
  if (cur < 0 || !box->items_[static_cast<size_t>(cur)].enabled)
    box->current_ = NextEnabled(*box, cur, 1);
  if (Drawn()) box->Draw();
  Announce(false);
}

void Menu::Highlight(MenuBox& box, int index) {
  if (box.current_ != index) {
    box.current_ = index;
    if (box.Drawn()) box.Draw();
  }
  Announce(false);
}

void Menu::Announce(bool always) {
  const MenuBox* box = path_.back();
  const int index = box->current_;
  // Skipping an unchanged place keeps the help-line procedure from being called on every key.
  if (!always && box == announced_box_ && index == announced_index_) return;
  announced_box_ = box;
  announced_index_ = index;
  // With no highlighted item the procedure gets "".
  if (help_line_) help_line_(index >= 0 ? box->items_[static_cast<size_t>(index)].help : "");
}

bool Menu::Activate(int index) {
  MenuBox& box = *path_.back();
  // index must be a valid item of the innermost box.
  const MenuItem& item = box.items_[static_cast<size_t>(index)];
  if (!item.enabled) return false;
  Highlight(box, index);
  if (item.submenu) {
    // Opening a box is not a choice, so the loop goes on and chosen_ is left as it was.
    Open(item.submenu);
    return false;
  }
  chosen_ = item.code;
  return true;
}

bool Menu::HotLetter(char c) {
  // Case-blind, because both the key and MenuItem::HotLetter are upper-cased.
  const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  MenuBox& box = *path_.back();
  std::vector<int> matches;
  for (size_t i = 0; i < box.items_.size(); ++i)
    if (box.items_[i].enabled && box.items_[i].HotLetter() == want)
      matches.push_back(static_cast<int>(i));
  if (matches.empty()) return false;
  if (matches.size() == 1) return Activate(matches.front());
  // A shared letter only walks through its items, so that it never chooses by surprise.
  int next = matches.front();
  // Takes the next shared item after the current one and wraps to the first: with matches 1, 4, 6
  // and current 4 the highlight goes to 6, and from 6 back to 1.
  for (int m : matches)
    if (m > box.current_) {
      next = m;
      break;
    }
  Highlight(box, next);
  return false;
}

bool Menu::Click(int row, int col) {
  // Innermost box first, since it lies over the boxes below it.
  for (size_t k = path_.size(); k-- > 0;) {
    MenuBox* box = path_[k];
    if (!box->Frame().Contains(row, col)) continue;
    if (!box->Inner().Contains(row, col)) return false;  // on the frame: nothing
    // A click inside an outer box closes every box opened below it.
    CloseTo(k + 1);
    // Item rows count from 1: a click on the inner rectangle's top line gives row 1.
    const int itemRow = row - box->Inner().y1 + 1;
    for (size_t i = 0; i < box->items_.size(); ++i)
      if (box->items_[i].row == itemRow) return Activate(static_cast<int>(i));
    Announce(false);
    return false;
  }
  return false;
}

bool Menu::SetCurrent(int code) {
  ItemPlace p = Find(code);
  if (!p.box) return false;
  // The chain is built from the item's box up to the top box, and each parent's current_ is set to
  // the item that opens the box below it.
  std::vector<MenuBox*> chain{p.box};
  p.box->current_ = p.index;
  for (MenuBox* b = p.box; b != path_.front();) {
    int index = -1;
    MenuBox* parent = ParentOf(b, &index);
    if (!parent) return false;  // a box that no item opens
    parent->current_ = index;
    chain.insert(chain.begin(), parent);
    b = parent;
  }
  size_t same = 0;
  while (same < chain.size() && same < path_.size() && chain[same] == path_[same]) ++same;
  CloseTo(same);
  for (size_t k = 0; k < chain.size(); ++k) {
    if (k < path_.size()) {
      if (path_[k]->Drawn()) path_[k]->Draw();
    } else {
      path_.push_back(chain[k]);
      if (Drawn()) chain[k]->Draw();
    }
  }
  Announce(false);
  return true;
}

void Menu::Draw() {
  // Settles before drawing so no stale place or box shows.
  SettlePath();
  for (MenuBox* b : path_) b->Draw();
}

void Menu::Erase() {
  for (size_t k = path_.size(); k-- > 0;) path_[k]->Erase();
}

bool Menu::BeginModal() {
  // Cleared on every run so ChosenCode answers 0 after a run that chose nothing.
  chosen_ = 0;
  if (InitError() != kErrNone) {
    SetError(NumberOf(InitError()));
    return false;
  }
  SetLastCommand(kCmdNone);
  Draw();
  // Forced, so the help line shows even when the place is the one announced at the end of the
  // previous run.
  Announce(true);
  return true;
}

Command Menu::HandleEvent(const Event& e) {
  if (e.kind == Event::kMouse) {
    // Mouse events reach here only while the mouse is on (Modal::Dispatch).
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons == kMouseLeft && Click(e.row, e.col)) return kCmdSelect;
    return kCmdNone;
  }
  if (e.kind != Event::kKey) return kCmdNone;
  MenuBox& box = *path_.back();
  const int cur = box.current_;
  switch (e.key) {
    case kKeyUp:
    case kKeyDown: {
      const int i = NextEnabled(box, cur, e.key == kKeyDown ? 1 : -1);
      if (i >= 0) Highlight(box, i);
      break;
    }
    case kKeyHome:
    case kKeyEnd: {
      const int i = e.key == kKeyHome ? FirstEnabled(box) : LastEnabled(box);
      if (i >= 0) Highlight(box, i);
      break;
    }
    case kKeyEnter:
      if (cur >= 0 && Activate(cur)) return kCmdSelect;
      break;
    case kKeyRight:
      // Right only opens a box; on a plain item it does nothing.
      if (cur >= 0 && box.items_[static_cast<size_t>(cur)].submenu) Activate(cur);
      break;
    case kKeyLeft:
    case kKeyEsc:
      if (path_.size() > 1) {
        // Left and Esc close just the innermost box; Left in the top box does nothing.
        CloseTo(path_.size() - 1);
        Announce(false);
      } else if (e.key == kKeyEsc) {
        return kCmdQuit;
      }
      break;
    default: {
      const char c = KeyChar(e.key);
      // c > ' ' leaves out blanks and control characters, so only printable characters can be hot
      // letters.
      if (c > ' ' && HotLetter(c)) return kCmdSelect;
      break;
    }
  }
  return kCmdNone;
}

}  // namespace qnt
