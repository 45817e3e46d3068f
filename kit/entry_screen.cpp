/*
 * Keeps the fields in adding order, with current_ naming the one the user is in, or -1 when none
 * can be entered. HandleEvent routes each event: moving keys go through MoveTo, which commits the
 * current field's text before SetCurrent reloads the next one; ending keys run CommitAll; any
 * other key goes to the field's EditKey, and Answer turns its FieldAnswer into a command. Adding a
 * part checks its place, keeping only the first fault in init_error_. Drawing writes the static
 * texts, then each field between brackets, and PlaceCursor puts the console cursor in the current
 * field.
 */
#include "kit/entry_screen.h"

#include <algorithm>

#include "platform/day_number.h"

namespace qnt {

EntryScreen::EntryScreen(Console& con, Rect inner, const ColorSet& colors, unsigned options)
    : ModalWindow(con, inner, colors, options) {}

// A part fits when its row is inside and columns at.col to at.col + width - 1 stay inside: with an
// inner width of 70, at.col 60 and width 12 end at 71 and fail. Only the first fault is kept,
// since init_error_ is set only while it is still kErrNone.
void EntryScreen::Check(Place at, int width) {
  if (at.row < 1 || at.row > inner_.Height() || at.col < 1 || width < 0 ||
      at.col + width - 1 > inner_.Width()) {
    if (init_error_ == kErrNone) init_error_ = kErrPartOutside;
  }
}

void EntryScreen::AddText(std::string text, Place at) {
  Check(at, static_cast<int>(text.size()));
  texts_.push_back(Static{std::move(text), at});
}

int EntryScreen::Add(std::unique_ptr<EntryField> field) {
  // A null field is not added and has no id.
  if (!field) return -1;
  const FieldSpec& spec = field->Spec();
  if (!spec.prompt.empty()) Check(spec.prompt_at, static_cast<int>(spec.prompt.size()));
  // The brackets stand one column left and right of the field.
  Check(Place{spec.at.row, spec.at.col - 1}, field->Width() + 2);
  fields_.push_back(std::move(field));
  const int id = FieldCount() - 1;
  // SetCurrent ignores a field that cannot be entered, so current_ stays -1 and the next field
  // added gets the chance.
  if (current_ < 0) SetCurrent(id);
  return id;
}

void EntryScreen::SetProtected(int id, bool on) {
  EntryField* f = FieldAt(id);
  if (!f) return;
  f->SetProtected(on);
  // Reload drops the edited text unchecked; current_ goes to -1 first so that, when NextField
  // finds no other enterable field, the screen is left with none current rather than a protected
  // one.
  if (on && current_ == id) {
    f->Reload();
    current_ = -1;
    SetCurrent(NextField(id, 1));
  } else if (!on && current_ < 0) {
    SetCurrent(id);
  }
}

EntryField* EntryScreen::FieldAt(int id) {
  return id >= 0 && id < FieldCount() ? fields_[static_cast<size_t>(id)].get() : nullptr;
}

const EntryField* EntryScreen::FieldAt(int id) const {
  return id >= 0 && id < FieldCount() ? fields_[static_cast<size_t>(id)].get() : nullptr;
}

std::string EntryScreen::Text(int id) const {
  const EntryField* f = FieldAt(id);
  return f ? f->Text() : "";
}
int64_t EntryScreen::Number(int id) const {
  const NumberField* f = FieldAs<NumberField>(id);
  return f ? f->Value() : 0;
}
bool EntryScreen::YesNo(int id) const {
  const YesNoField* f = FieldAs<YesNoField>(id);
  return f && f->Value();
}
uint16_t EntryScreen::Date(int id) const {
  const DateField* f = FieldAs<DateField>(id);
  return f ? f->Value() : kNoDate;
}
std::string EntryScreen::FieldText(int id) const {
  return Text(id);
}

void EntryScreen::SetText(int id, std::string value) {
  if (TextField* f = FieldAs<TextField>(id)) f->Set(std::move(value));
}
void EntryScreen::SetNumber(int id, int64_t value) {
  if (NumberField* f = FieldAs<NumberField>(id)) f->Set(value);
}
void EntryScreen::SetYesNo(int id, bool value) {
  if (YesNoField* f = FieldAs<YesNoField>(id)) f->Set(value);
}
void EntryScreen::SetDate(int id, uint16_t value) {
  if (DateField* f = FieldAs<DateField>(id)) f->Set(value);
}

bool EntryScreen::Enterable(int id) const {
  const EntryField* f = FieldAt(id);
  return f && !f->Protected();
}

// Walks at most one full lap, wrapping both ways: with 4 fields, from 0 and step -1, ((0 - 1) % 4
// + 4) % 4 is 3. From -1 with step 1 the walk starts at 0. After a full lap `from` itself is found
// if it can be entered; -1 when no field can.
int EntryScreen::NextField(int from, int step) const {
  const int n = FieldCount();
  if (n == 0) return -1;
  int id = from;
  for (int i = 0; i < n; ++i) {
    id = ((id + step) % n + n) % n;
    if (Enterable(id)) return id;
  }
  return -1;
}

int EntryScreen::LastEnterable() const {
  for (int id = FieldCount() - 1; id >= 0; --id)
    if (Enterable(id)) return id;
  return -1;
}

void EntryScreen::SetCurrent(int id) {
  // Reload puts the value's text back, losing any edited text, so callers must commit the field
  // being left first, as MoveTo does.
  if (!Enterable(id)) return;
  current_ = id;
  SetHelpTopic(At(id).Spec().help_topic);
  At(id).Reload();
}

// Without a message procedure the refusal text is not shown; only the tone sounds.
void EntryScreen::Complain(const std::string& text) {
  if (message_)
    message_(text);
  else
    con_.Sound(kToneInvalid);
}

bool EntryScreen::Commit(int id) {
  // A field that cannot be entered has nothing to check and passes.
  if (!Enterable(id)) return true;
  const std::string refused = At(id).Commit();
  if (refused.empty()) return true;
  Complain(refused);
  return false;
}

bool EntryScreen::CommitAll() {
  // The current field is checked first so that, if it fails, the user stays where they are; the
  // others follow in id order.
  if (current_ >= 0 && !Commit(current_)) return false;
  for (int id = 0; id < FieldCount(); ++id) {
    if (id == current_ || !Enterable(id)) continue;
    if (!Commit(id)) {
      // The refused text shows, the cursor at its end, for the user to correct.
      SetCurrent(id);
      return false;
    }
  }
  return true;
}

bool EntryScreen::MoveTo(int to) {
  // A negative target means no field to go to; that counts as success and the user stays put.
  if (to < 0) return true;
  if (current_ >= 0 && !Commit(current_)) return false;
  SetCurrent(to);
  return true;
}

void EntryScreen::DrawField(const EntryField& f, int id) {
  const FieldSpec& spec = f.Spec();
  if (!spec.prompt.empty())
    WriteAt(spec.prompt_at.row, spec.prompt_at.col, spec.prompt, colors_.Pair(kRoleLabel));
  // The brackets take the body colour, or body_attr_ when one is set; the field itself is plain
  // text when protected and the active colour when current.
  const AttrPair body = body_attr_ ? *body_attr_ : colors_.Pair(kRoleText);
  WriteAt(spec.at.row, spec.at.col - 1, "[", body);
  WriteAt(spec.at.row, spec.at.col + f.Width(), "]", body);
  const int role = f.Protected() ? kRoleText : (id == current_ ? kRoleFieldActive : kRoleField);
  WriteAt(spec.at.row, spec.at.col, f.View(), colors_.Pair(role));
}

// Screen column is inner_.x1 + at.col - 1 + CursorCell(): with x1 5, at.col 11 and cell 3 the
// cursor stands at column 18. KeepCursorOnView comes first so the cell lies within the view.
void EntryScreen::PlaceCursor() {
  Screen& s = con_.screen;
  if (current_ < 0) {
    s.cursor_visible = false;
    return;
  }
  EntryField& f = At(current_);
  f.KeepCursorOnView();
  s.cursor_row = inner_.y1 + f.Spec().at.row - 1;
  s.cursor_col = inner_.x1 + f.Spec().at.col - 1 + f.CursorCell();
  s.cursor_visible = true;
}

void EntryScreen::DrawContents() {
  Window::DrawContents();
  const AttrPair body = body_attr_ ? *body_attr_ : colors_.Pair(kRoleText);
  for (const Static& t : texts_) WriteAt(t.at.row, t.at.col, t.text, body);
  for (int id = 0; id < FieldCount(); ++id) {
    // Each field's view is set on its cursor before View() is drawn, so an edited field never
    // shows text that scrolled away.
    At(id).KeepCursorOnView();
    DrawField(At(id), id);
  }
  PlaceCursor();
}

void EntryScreen::Draw() {
  Window::Draw();
  PlaceCursor();
}

void EntryScreen::Erase() {
  // The cursor is hidden only for a screen that was drawn, then the window itself is erased.
  if (Drawn()) con_.screen.cursor_visible = false;
  Window::Erase();
}

int EntryScreen::FieldUnder(int row, int col) const {
  for (int id = 0; id < FieldCount(); ++id) {
    const EntryField& f = At(id);
    const int r = inner_.y1 + f.Spec().at.row - 1, c1 = inner_.x1 + f.Spec().at.col - 1;
    // Only the field's own cells count, not its brackets: x1 5, at.col 11 and width 8 take columns
    // 15 to 22.
    if (row == r && col >= c1 && col < c1 + f.Width()) return id;
  }
  return -1;
}

Command EntryScreen::Answer(FieldAnswer a) {
  switch (a) {
    case FieldAnswer::kRefused:
      con_.Sound(kToneRefused);
      return kCmdNone;
    case FieldAnswer::kOpens:
      return kCmdNestedField;
    case FieldAnswer::kTaken:
      break;
  }
  return kCmdNone;
}

// A screen started with no current field begins on the first enterable one.
bool EntryScreen::BeginModal() {
  if (!ModalWindow::BeginModal()) return false;
  if (current_ < 0) SetCurrent(NextField(-1, 1));
  return true;
}

Command EntryScreen::AcceptBound(Command c) {
  return CommitAll() ? c : kCmdNone;
}

// A left click commits the current field before moving; if that is refused, the click is dropped.
// The offset is counted from the field's first cell: x1 5, at.col 11 and a click at column 17 give
// 2.
Command EntryScreen::HandleEvent(const Event& e) {
  if (e.kind == Event::kMouse) {
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons != kMouseLeft) return kCmdNone;
    const int id = FieldUnder(e.row, e.col);
    if (!Enterable(id)) return kCmdNone;
    if (id != current_ && !MoveTo(id)) return kCmdNone;
    EntryField& f = At(id);
    return Answer(f.Click(e.col - (inner_.x1 + f.Spec().at.col - 1)));
  }
  if (e.kind != Event::kKey) return kCmdNone;
  switch (e.key) {
    case kKeyEsc:
      return kCmdQuit;
    case kKeyCtrlEnter:
    case kKeyPgDn:
      return CommitAll() ? kCmdDone : kCmdNone;
    case kKeyEnter:
      // A nested field answers Enter before the last-field test, so Enter on it never ends with
      // kCmdDone.
      if (current_ >= 0 && At(current_).OpensOnEnter()) return kCmdNestedField;
      // With no enterable field, current_ and LastEnterable() are both -1, so Enter checks
      // everything and ends the screen.
      if (current_ == LastEnterable()) return CommitAll() ? kCmdDone : kCmdNone;
      // A refused commit leaves the user in the field; the message was already shown by Commit.
      MoveTo(NextField(current_, 1));
      return kCmdNone;
    case kKeyTab:
    case kKeyDown:
      MoveTo(NextField(current_, 1));
      return kCmdNone;
    case kKeyShiftTab:
    case kKeyUp:
      MoveTo(NextField(current_, -1));
      return kCmdNone;
    default:
      break;
  }
  if (current_ < 0) return kCmdNone;
  return Answer(At(current_).EditKey(e.key, insert_));
}

}  // namespace qnt
