/*
 * Runs a modal dialog made of static text, single-line edit fields and buttons, all kept in
 * controls_ and identified by their index there. The Add methods store each control with a 1-based
 * row and column inside the inner rectangle and check that it fits; the first misfit is kept as
 * kErrPartOutside in init_error_. They also give the focus to the first field or button added.
 * DrawContents scrolls every field so its cursor shows, draws each control in its role's colour
 * and places the hardware cursor in the focused field. HandleEvent turns events into commands: Esc
 * and the right button quit, Enter gives the default command, Tab and hot letters move the focus,
 * and other keys edit the focused field or act on the focused button.
 */
#include "kit/dialog_box.h"

#include <algorithm>
#include <cctype>

namespace qnt {
namespace {

// Splits "O&K" into "OK" and the index of its hot letter (1); "&&" is a plain "&".
std::string StripHot(const std::string& label, int* hot) {
  std::string out;
  *hot = -1;
  for (size_t i = 0; i < label.size(); ++i) {
    // A lone '&' at the end is kept as a character, and only the first marked letter counts:
    // "&A&B" gives "AB" with hot 0.
    if (label[i] == '&' && i + 1 < label.size()) {
      ++i;
      if (label[i] != '&' && *hot < 0) *hot = static_cast<int>(out.size());
    }
    out += label[i];
  }
  return out;
}

// Goes through unsigned char because std::toupper takes only values an unsigned char can hold, and
// a negative char would be out of that range.
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

DialogBox::DialogBox(Console& con, Rect inner, const ColorSet& colors,
                     const DialogColorSet& dialogColors, std::string title, unsigned options)
    : ModalWindow(con, inner, colors, options), dcolors_(DialogColorSet::OrDefault(dialogColors)) {
  SetFrameStyle(kFrameDouble);
  SetFrameAttr(dcolors_.Pair(kDlgFrame));
  SetBodyAttr(dcolors_.Pair(kDlgText));
  if (!title.empty()) AddHeader(std::move(title), kHeaderTopCenter, dcolors_.Pair(kDlgFrame));
}

// Checks a span of `width` cells starting at 1-based (row, col). With an inner width of 40, col 35
// and width 6 end at column 40 and pass, while width 7 fails. The control is added either way.
void DialogBox::Check(int row, int col, int width) {
  if (row < 1 || row > inner_.Height() || col < 1 || width < 0 ||
      col + width - 1 > inner_.Width()) {
    if (init_error_ == kErrNone) init_error_ = kErrPartOutside;
  }
}

// Returns the control's index, which is the id the other methods take; text controls never get the
// focus or answer keys and mouse presses.
int DialogBox::AddText(std::string text, int row, int col) {
  Check(row, col, static_cast<int>(text.size()));
  Control c;
  c.kind = Kind::kText;
  c.row = row;
  c.col = col;
  c.text = std::move(text);
  controls_.push_back(std::move(c));
  return static_cast<int>(controls_.size()) - 1;
}

int DialogBox::AddCenteredText(std::string text, int row) {
  // With 10 characters in a width of 40 the text starts at column 16; text wider than the box is
  // clamped to column 1 and then fails Check.
  int col = (inner_.Width() - static_cast<int>(text.size())) / 2 + 1;
  return AddText(std::move(text), row, std::max(col, 1));
}

// Width and capacity are at least 1, starting text longer than the capacity is cut, and the cursor
// starts after the text; the prompt is checked only when it is present.
int DialogBox::AddEditField(std::string prompt, int promptRow, int promptCol, int row, int col,
                            int width, int capacity, std::string text, unsigned flags,
                            int helpTopic) {
  Control c;
  c.kind = Kind::kField;
  c.prompt = StripHot(prompt, &c.hot);
  c.prompt_row = promptRow;
  c.prompt_col = promptCol;
  c.row = row;
  c.col = col;
  c.width = std::max(width, 1);
  c.capacity = std::max(capacity, 1);
  c.flags = flags;
  c.help_topic = helpTopic;
  if (static_cast<int>(text.size()) > c.capacity) text.resize(static_cast<size_t>(c.capacity));
  c.text = std::move(text);
  c.cursor = static_cast<int>(c.text.size());
  if (!c.prompt.empty()) Check(promptRow, promptCol, static_cast<int>(c.prompt.size()));
  Check(row, col, c.width);
  controls_.push_back(std::move(c));
  int id = static_cast<int>(controls_.size()) - 1;
  // The first field or button added gets the focus, whichever kind it is.
  if (focus_ < 0) SetFocus(id);
  return id;
}

int DialogBox::AddButton(std::string label, int row, int col, int width, Command command,
                         bool isDefault, int helpTopic) {
  Control c;
  c.kind = Kind::kButton;
  c.text = StripHot(label, &c.hot);
  c.row = row;
  c.col = col;
  // The button is at least as wide as its label without the '&', and the label is centred in that
  // width when drawn.
  c.width = std::max(width, static_cast<int>(c.text.size()));
  c.command = command;
  c.help_topic = helpTopic;
  Check(row, col, c.width);
  controls_.push_back(std::move(c));
  int id = static_cast<int>(controls_.size()) - 1;
  // A later button marked as default replaces an earlier one.
  if (isDefault) default_ = id;
  if (focus_ < 0) SetFocus(id);
  return id;
}

std::string DialogBox::FieldText(int id) const {
  // Any kind of control is accepted, so a button id returns its label; an id out of range gives an
  // empty string.
  if (id < 0 || id >= static_cast<int>(controls_.size())) return "";
  return controls_[static_cast<size_t>(id)].text;
}

// Ignores ids that are not fields. It resets scrolling and puts the cursor after the text, then
// redraws only that control while the dialog is on screen.
void DialogBox::SetFieldText(int id, std::string text) {
  if (id < 0 || id >= static_cast<int>(controls_.size())) return;
  Control& c = controls_[static_cast<size_t>(id)];
  if (c.kind != Kind::kField) return;
  if (static_cast<int>(text.size()) > c.capacity) text.resize(static_cast<size_t>(c.capacity));
  c.text = std::move(text);
  c.cursor = static_cast<int>(c.text.size());
  c.first = 0;
  KeepCursorOnView(c);
  if (Drawn()) DrawControl(c, id);
}

bool DialogBox::Focusable(int id) const {
  return id >= 0 && id < static_cast<int>(controls_.size()) &&
         controls_[static_cast<size_t>(id)].kind != Kind::kText;
}

// Moving the focus also switches the help topic and redraws all contents, because the colours of
// the old control, the new control and the default button can all change.
void DialogBox::SetFocus(int id) {
  if (!Focusable(id)) return;
  focus_ = id;
  SetHelpTopic(controls_[static_cast<size_t>(id)].help_topic);
  if (Drawn()) DrawContents();
}

void DialogBox::MoveFocus(int step) {
  const int n = static_cast<int>(controls_.size());
  if (n == 0) return;
  // With no focus the start lies just outside the list, so the first step lands on index 0
  // (forward) or n-1 (backward); each control is tried at most once.
  int id = focus_ < 0 ? (step > 0 ? -1 : n) : focus_;
  for (int i = 0; i < n; ++i) {
    id = (id + step + n) % n;
    if (Focusable(id)) {
      SetFocus(id);
      return;
    }
  }
}

// Example: width 5, capacity 10, ten characters and cursor 10 give lastPlace 9 and shown 9, so
// first becomes 5 and the view shows characters 5 to 9.
void DialogBox::KeepCursorOnView(Control& c) {
  c.cursor = std::clamp(c.cursor, 0, static_cast<int>(c.text.size()));
  // The cursor may rest after the last character, except when the field is full.
  int lastPlace = std::min(static_cast<int>(c.text.size()), c.capacity - 1);
  int shown = std::min(c.cursor, lastPlace);
  if (shown < c.first) c.first = shown;
  if (shown > c.first + c.width - 1) c.first = shown - c.width + 1;
  c.first = std::max(c.first, 0);
}

void DialogBox::DrawLabel(int row, int col, const std::string& text, int hot, AttrPair normal,
                          AttrPair hotAttr) {
  WriteAt(row, col, text, normal);
  if (hot >= 0 && hot < static_cast<int>(text.size()))
    WriteAt(row, col + hot, text.substr(static_cast<size_t>(hot), 1), hotAttr);
}

void DialogBox::DrawControl(const Control& c, int id) {
  const bool focused = id == focus_;
  switch (c.kind) {
    case Kind::kText:
      WriteAt(c.row, c.col, c.text, dcolors_.Pair(kDlgText));
      break;
    case Kind::kField: {
      if (!c.prompt.empty())
        DrawLabel(c.prompt_row, c.prompt_col, c.prompt, c.hot, dcolors_.Pair(kDlgLabel),
                  dcolors_.Pair(kDlgLabelHot));
      std::string view;
      if (c.first < static_cast<int>(c.text.size()))
        view = c.text.substr(static_cast<size_t>(c.first));
      // The view is padded or cut to exactly the field width, so shorter text blanks the
      // characters drawn there before.
      view.resize(static_cast<size_t>(c.width), ' ');
      WriteAt(c.row, c.col, view, dcolors_.Pair(focused ? kDlgFieldActive : kDlgField));
      break;
    }
    case Kind::kButton: {
      // The default button is shown as default only while no button has the focus, which matches
      // the command DefaultCommand gives Enter.
      const bool buttonFocused =
          Focusable(focus_) && controls_[static_cast<size_t>(focus_)].kind == Kind::kButton;
      int role = focused                              ? kDlgButtonActive
                 : (id == default_ && !buttonFocused) ? kDlgButtonDefault
                                                      : kDlgButton;
      // A 4-letter label in width 10 gets pad 3, so hot letter 1 is drawn at cell 4.
      int pad = (c.width - static_cast<int>(c.text.size())) / 2;
      std::string face(static_cast<size_t>(c.width), ' ');
      face.replace(static_cast<size_t>(pad), c.text.size(), c.text);
      DrawLabel(c.row, c.col, face, c.hot < 0 ? -1 : c.hot + pad, dcolors_.Pair(role),
                dcolors_.Pair(focused ? kDlgButtonActive : kDlgButtonHot));
      break;
    }
  }
}

void DialogBox::DrawContents() {
  for (Control& c : controls_)
    if (c.kind == Kind::kField) KeepCursorOnView(c);
  Window::DrawContents();
  for (size_t i = 0; i < controls_.size(); ++i) DrawControl(controls_[i], static_cast<int>(i));
  PlaceCursor();
}

void DialogBox::PlaceCursor() {
  Screen& s = con_.screen;
  if (Focusable(focus_) && controls_[static_cast<size_t>(focus_)].kind == Kind::kField) {
    Control& c = controls_[static_cast<size_t>(focus_)];
    KeepCursorOnView(c);
    // This is the same bound as KeepCursorOnView: in a full field the cursor rests on the last
    // character rather than after it.
    int at = std::min(c.cursor, std::min(static_cast<int>(c.text.size()), c.capacity - 1));
    // Inner row and column 1 are the screen cells inner_.y1 and inner_.x1.
    s.cursor_row = inner_.y1 + c.row - 1;
    s.cursor_col = inner_.x1 + c.col - 1 + (at - c.first);
    s.cursor_visible = true;
  } else {
    s.cursor_visible = false;
  }
}

void DialogBox::Draw() {
  Window::Draw();
  if (shadow_) {
    // The shadow in the dialog's own shadow colour, over what lies beneath.
    uint8_t sh = Attr(dcolors_.Pair(kDlgShadow));
    Screen& s = con_.screen;
    // The shadow is two columns wide down the right side starting one row below the top, plus the
    // row under the frame shifted two columns right; the characters beneath keep their glyphs and
    // take the shadow attribute.
    for (int r = frame_.y1 + 1; r <= frame_.y2 + 1; ++r)
      for (int c = frame_.x2 + 1; c <= frame_.x2 + 2; ++c) s.Put(r, c, s.At(r, c).ch, sh);
    for (int c = frame_.x1 + 2; c <= frame_.x2 + 2; ++c)
      s.Put(frame_.y2 + 1, c, s.At(frame_.y2 + 1, c).ch, sh);
  }
}

void DialogBox::Erase() {
  // Hides the hardware cursor before the area is restored, since a focused field may have shown it
  // there.
  if (Drawn()) con_.screen.cursor_visible = false;
  Window::Erase();
}

// Matches case-insensitively against a field's prompt or a button's label; the first match in the
// order added wins, and letter 0 matches nothing.
int DialogBox::ControlOfHotLetter(char letter) const {
  letter = Upper(letter);
  if (letter == 0) return -1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    const std::string& label = c.kind == Kind::kField ? c.prompt : c.text;
    if (c.kind == Kind::kText || c.hot < 0 || c.hot >= static_cast<int>(label.size())) continue;
    if (Upper(label[static_cast<size_t>(c.hot)]) == letter) return static_cast<int>(i);
  }
  return -1;
}

Command DialogBox::Activate(int id) {
  // An invalid id, such as the -1 from an unmatched hot letter, gives kCmdNone; a field only takes
  // the focus, while a button also returns its command.
  if (!Focusable(id)) return kCmdNone;
  SetFocus(id);
  const Control& c = controls_[static_cast<size_t>(id)];
  return c.kind == Kind::kButton ? c.command : kCmdNone;
}

Command DialogBox::DefaultCommand() const {
  if (Focusable(focus_) && controls_[static_cast<size_t>(focus_)].kind == Kind::kButton)
    return controls_[static_cast<size_t>(focus_)].command;
  if (default_ >= 0) return controls_[static_cast<size_t>(default_)].command;
  // Used when no button has the focus and no default button was added.
  return kCmdSelect;
}

// Returns false only for a control character it does not handle; HandleEvent ignores the result.
// insert_ is one mode shared by all fields of the dialog.
bool DialogBox::EditKey(Control& c, uint16_t key) {
  const int len = static_cast<int>(c.text.size());
  switch (key) {
    case kKeyLeft:
      c.cursor = std::max(c.cursor - 1, 0);
      return true;
    case kKeyRight:
      c.cursor = std::min(c.cursor + 1, len);
      return true;
    case kKeyHome:
      c.cursor = 0;
      return true;
    case kKeyEnd:
      c.cursor = len;
      return true;
    case kKeyIns:
      insert_ = !insert_;
      return true;
    case kKeyBackspace:
      // Removes the character before the cursor and moves the cursor back onto its place.
      if (c.cursor > 0) c.text.erase(static_cast<size_t>(--c.cursor), 1);
      return true;
    case kKeyDel:
      if (c.cursor < len) c.text.erase(static_cast<size_t>(c.cursor), 1);
      return true;
    case kKeyCtrlY:
      c.text.clear();
      c.cursor = 0;
      c.first = 0;
      return true;
    default:
      break;
  }
  const unsigned char ch = static_cast<unsigned char>(KeyChar(key));
  if (ch < 32 || ch == 127) return false;
  char typed = static_cast<char>(ch);
  if (c.flags & kFieldUpper) typed = Upper(typed);
  // Typing at the end always inserts, and overwriting in the middle never needs room. An insert
  // into a full field, such as 8 characters with capacity 8, sounds kToneRefused and changes
  // nothing.
  if (insert_ || c.cursor >= len) {
    if (len >= c.capacity) {
      con_.Sound(kToneRefused);
      return true;
    }
    c.text.insert(static_cast<size_t>(c.cursor), 1, typed);
  } else {
    c.text[static_cast<size_t>(c.cursor)] = typed;
  }
  ++c.cursor;
  return true;
}

// Takes screen coordinates and hits only the control's own row and width, so clicking a field's
// prompt does nothing.
int DialogBox::ControlAt(int row, int col) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    if (c.kind == Kind::kText) continue;
    int r = inner_.y1 + c.row - 1, c1 = inner_.x1 + c.col - 1;
    if (row == r && col >= c1 && col < c1 + c.width) return static_cast<int>(i);
  }
  return -1;
}

bool DialogBox::BeginModal() {
  if (!ModalWindow::BeginModal()) return false;
  // Applying the focus again sets its help topic and draws it, now that the dialog is on screen.
  if (focus_ >= 0) SetFocus(focus_);
  return true;
}

Command DialogBox::HandleEvent(const Event& e) {
  if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons != kMouseLeft) return kCmdNone;
    const int id = ControlAt(e.row, e.col);
    if (id < 0) return kCmdNone;
    Control& c = controls_[static_cast<size_t>(id)];
    SetFocus(id);
    if (c.kind == Kind::kButton) return c.command;
    // Puts the cursor at the clicked cell's character; a cell past the text is clamped by
    // KeepCursorOnView when the dialog is next drawn.
    c.cursor = c.first + (e.col - (inner_.x1 + c.col - 1));
    return kCmdNone;
  }
  if (e.kind != Event::kKey) return kCmdNone;
  const uint16_t key = e.key;
  if (key == kKeyEsc) return kCmdQuit;
  if (key == kKeyEnter) return DefaultCommand();
  if (key == kKeyTab || key == kKeyShiftTab) {
    MoveFocus(key == kKeyTab ? 1 : -1);
    return kCmdNone;
  }
  // Alt with a letter works from any control, a field included; a plain letter acts as a hot
  // letter only while a button has the focus.
  if (char alt = AltLetter(key)) return Activate(ControlOfHotLetter(alt));
  if (!Focusable(focus_)) return kCmdNone;
  Control& c = controls_[static_cast<size_t>(focus_)];
  if (c.kind == Kind::kField) {
    EditKey(c, key);
    return kCmdNone;
  }
  // A button has the focus: Space presses it, a letter acts as its Alt form.
  if (key == kKeySpace) return c.command;
  if (key == kKeyLeft || key == kKeyUp) {
    MoveFocus(-1);
    return kCmdNone;
  }
  if (key == kKeyRight || key == kKeyDown) {
    MoveFocus(1);
    return kCmdNone;
  }
  return Activate(ControlOfHotLetter(KeyChar(key)));
}

}  // namespace qnt
