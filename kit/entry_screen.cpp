#include "kit/entry_screen.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/day_number.h"

namespace qnt {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsDateSlot(const std::string& picture, int at) {
  return at >= 0 && at < static_cast<int>(picture.size()) &&
         std::isalpha(static_cast<unsigned char>(picture[static_cast<size_t>(at)]));
}

}  // namespace

EntryScreen::EntryScreen(Console& con, Rect inner, const ColorSet& colors, unsigned options)
    : Window(con, inner, colors, options) {}

void EntryScreen::Check(int row, int col, int width) {
  if (row < 1 || row > inner_.Height() || col < 1 || width < 0 ||
      col + width - 1 > inner_.Width()) {
    // A prompt, text or field (with its brackets) that leaves the window.
    if (init_error_ == kErrNone) init_error_ = kErrPartOutside;
  }
}

void EntryScreen::AddText(std::string text, int row, int col) {
  Check(row, col, static_cast<int>(text.size()));
  texts_.push_back(Static{std::move(text), row, col});
}

EntryScreen::Field EntryScreen::NewField(Kind kind, std::string prompt, int promptRow,
                                         int promptCol, int row, int col) {
  Field f;
  f.kind = kind;
  f.prompt = std::move(prompt);
  f.prompt_row = promptRow;
  f.prompt_col = promptCol;
  f.row = row;
  f.col = col;
  return f;
}

int EntryScreen::AddField(Field f) {
  if (!f.prompt.empty()) Check(f.prompt_row, f.prompt_col, static_cast<int>(f.prompt.size()));
  // The brackets stand one column left and right of the field.
  Check(f.row, f.col - 1, f.width + 2);
  f.text = ValueText(f);
  f.cursor = static_cast<int>(f.text.size());
  fields_.push_back(std::move(f));
  int id = static_cast<int>(fields_.size()) - 1;
  if (current_ < 0) SetCurrent(id);
  return id;
}

int EntryScreen::AddTextField(std::string prompt, int promptRow, int promptCol, int row, int col,
                              std::string picture, std::string value, int helpTopic, int width) {
  Field f = NewField(Kind::kText, std::move(prompt), promptRow, promptCol, row, col);
  f.capacity = std::max(1, static_cast<int>(picture.size()));
  f.width = width > 0 ? width : f.capacity;
  f.picture = std::move(picture);
  f.help_topic = helpTopic;
  if (static_cast<int>(value.size()) > f.capacity) value.resize(static_cast<size_t>(f.capacity));
  f.text = std::move(value);
  return AddField(std::move(f));
}

int EntryScreen::AddNumberField(std::string prompt, int promptRow, int promptCol, int row, int col,
                                std::string picture, int64_t value, int helpTopic, int64_t min,
                                int64_t max) {
  Field f = NewField(Kind::kNumber, std::move(prompt), promptRow, promptCol, row, col);
  f.capacity = std::max(1, static_cast<int>(picture.size()));
  f.width = f.capacity;
  f.picture = std::move(picture);
  f.help_topic = helpTopic;
  f.number = value;
  f.min = min;
  f.max = max;
  return AddField(std::move(f));
}

int EntryScreen::AddYesNoField(std::string prompt, int promptRow, int promptCol, int row, int col,
                               bool value, int helpTopic) {
  Field f = NewField(Kind::kYesNo, std::move(prompt), promptRow, promptCol, row, col);
  f.help_topic = helpTopic;
  f.yes = value;
  return AddField(std::move(f));
}

int EntryScreen::AddDateField(std::string prompt, int promptRow, int promptCol, int row, int col,
                              const DateCodec& codec, uint16_t value, int helpTopic) {
  Field f = NewField(Kind::kDate, std::move(prompt), promptRow, promptCol, row, col);
  f.codec = codec;
  f.picture = codec.picture;
  f.capacity = std::max(1, static_cast<int>(f.picture.size()));
  f.width = f.capacity;
  f.help_topic = helpTopic;
  f.date = value;
  return AddField(std::move(f));
}

int EntryScreen::AddNestedField(std::string prompt, int promptRow, int promptCol, int row, int col,
                                int helpTopic, int width, uint8_t shownAs) {
  Field f = NewField(Kind::kNested, std::move(prompt), promptRow, promptCol, row, col);
  f.width = std::max(1, width);
  f.capacity = f.width;
  f.help_topic = helpTopic;
  f.shown_as = shownAs;
  return AddField(std::move(f));
}

void EntryScreen::SetProtected(int id, bool on) {
  if (id < 0 || id >= FieldCount()) return;
  At(id).is_protected = on;
  if (on && current_ == id) {
    Reload(At(id));
    current_ = -1;
    SetCurrent(NextField(id, 1));
  } else if (!on && current_ < 0) {
    SetCurrent(id);
  }
}

std::string EntryScreen::ValueText(const Field& f) const {
  switch (f.kind) {
    case Kind::kText:
      return f.text;
    case Kind::kNumber:
      return std::to_string(f.number);
    case Kind::kYesNo:
      return f.yes ? "Y" : "N";
    case Kind::kDate: {
      std::string t;
      if (f.codec.to_text) {
        t = f.codec.to_text(f.date);
      } else {
        t = f.picture;
        for (size_t i = 0; i < t.size(); ++i)
          if (IsDateSlot(f.picture, static_cast<int>(i))) t[i] = ' ';
      }
      t.resize(f.picture.size(), ' ');
      return t;
    }
    case Kind::kNested:
      return std::string(static_cast<size_t>(f.width), static_cast<char>(f.shown_as));
  }
  return "";
}

void EntryScreen::Reload(Field& f) {
  f.text = ValueText(f);
  f.first = 0;
  if (f.kind == Kind::kDate) {
    f.cursor = 0;
    while (f.cursor < f.capacity && !IsDateSlot(f.picture, f.cursor)) ++f.cursor;
  } else {
    f.cursor = static_cast<int>(f.text.size());
  }
  KeepCursorOnView(f);
}

std::string EntryScreen::Text(int id) const {
  return id >= 0 && id < FieldCount() ? At(id).text : "";
}
int64_t EntryScreen::Number(int id) const {
  return id >= 0 && id < FieldCount() ? At(id).number : 0;
}
bool EntryScreen::YesNo(int id) const {
  return id >= 0 && id < FieldCount() && At(id).yes;
}
uint16_t EntryScreen::Date(int id) const {
  return id >= 0 && id < FieldCount() ? At(id).date : kNoDate;
}
std::string EntryScreen::FieldText(int id) const {
  return Text(id);
}

void EntryScreen::SetText(int id, std::string value) {
  if (id < 0 || id >= FieldCount() || At(id).kind != Kind::kText) return;
  Field& f = At(id);
  if (static_cast<int>(value.size()) > f.capacity) value.resize(static_cast<size_t>(f.capacity));
  f.text = std::move(value);
  Reload(f);
}
void EntryScreen::SetNumber(int id, int64_t value) {
  if (id < 0 || id >= FieldCount() || At(id).kind != Kind::kNumber) return;
  At(id).number = value;
  Reload(At(id));
}
void EntryScreen::SetYesNo(int id, bool value) {
  if (id < 0 || id >= FieldCount() || At(id).kind != Kind::kYesNo) return;
  At(id).yes = value;
  Reload(At(id));
}
void EntryScreen::SetDate(int id, uint16_t value) {
  if (id < 0 || id >= FieldCount() || At(id).kind != Kind::kDate) return;
  At(id).date = value;
  Reload(At(id));
}

bool EntryScreen::Enterable(int id) const {
  return id >= 0 && id < FieldCount() && !At(id).is_protected;
}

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
  if (!Enterable(id)) return;
  current_ = id;
  help_topic_ = At(id).help_topic;
  Reload(At(id));
}

void EntryScreen::Complain(const std::string& text) {
  if (message_)
    message_(text);
  else
    con_.Sound(kToneInvalid);
}

bool EntryScreen::Commit(int id) {
  if (!Enterable(id)) return true;
  Field& f = At(id);
  switch (f.kind) {
    case Kind::kText:
    case Kind::kYesNo:
    case Kind::kNested:
      return true;
    case Kind::kNumber: {
      std::string t = f.text;
      t.erase(0, t.find_first_not_of(' '));
      t.erase(t.find_last_not_of(' ') + 1);
      int64_t v = 0;
      if (!t.empty()) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec != std::errc() || end != t.data() + t.size()) {
          Complain("Not a number: " + t);
          return false;
        }
      }
      if (f.min <= f.max && (v < f.min || v > f.max)) {
        Complain("Number out of range: " + t + " (from " + std::to_string(f.min) + " to " +
                 std::to_string(f.max) + ")");
        return false;
      }
      f.number = v;
      f.text = std::to_string(v);
      return true;
    }
    case Kind::kDate: {
      uint16_t day = kNoDate;
      if (f.codec.from_text && !f.codec.from_text(f.text, day)) {
        std::string range;
        if (f.codec.to_text)
          range = ", use " + f.codec.to_text(0) + " to " + f.codec.to_text(kLastDate);
        Complain("Not a valid date: " + f.text + range);
        return false;
      }
      f.date = day;
      f.text = ValueText(f);
      return true;
    }
  }
  return true;
}

bool EntryScreen::CommitAll() {
  if (current_ >= 0 && !Commit(current_)) return false;
  for (int id = 0; id < FieldCount(); ++id) {
    if (id == current_ || !Enterable(id)) continue;
    if (!Commit(id)) {
      SetCurrent(id);
      // Show the refused text, with the cursor at its end, for the user to correct.
      return false;
    }
  }
  return true;
}

bool EntryScreen::MoveTo(int to) {
  if (to < 0) return true;
  if (current_ >= 0 && !Commit(current_)) return false;
  SetCurrent(to);
  return true;
}

void EntryScreen::KeepCursorOnView(Field& f) {
  f.cursor = std::clamp(f.cursor, 0, static_cast<int>(f.text.size()));
  if (f.kind == Kind::kDate) {
    f.first = 0;
    return;
  }
  // The cursor may rest after the last character, except when the field is full.
  int lastPlace = std::min(static_cast<int>(f.text.size()), f.capacity - 1);
  int shown = std::min(f.cursor, std::max(lastPlace, 0));
  if (shown < f.first) f.first = shown;
  if (shown > f.first + f.width - 1) f.first = shown - f.width + 1;
  f.first = std::max(f.first, 0);
}

void EntryScreen::DrawField(const Field& f, int id) {
  if (!f.prompt.empty()) WriteAt(f.prompt_row, f.prompt_col, f.prompt, colors_.Pair(kRoleLabel));
  const AttrPair body = body_attr_ ? *body_attr_ : colors_.Pair(kRoleText);
  WriteAt(f.row, f.col - 1, "[", body);
  WriteAt(f.row, f.col + f.width, "]", body);
  std::string view;
  if (f.first < static_cast<int>(f.text.size())) view = f.text.substr(static_cast<size_t>(f.first));
  view.resize(static_cast<size_t>(f.width), ' ');
  int role = f.is_protected ? kRoleText : (id == current_ ? kRoleFieldActive : kRoleField);
  WriteAt(f.row, f.col, view, colors_.Pair(role));
}

void EntryScreen::PlaceCursor() {
  Screen& s = con_.screen;
  if (current_ < 0) {
    s.cursor_visible = false;
    return;
  }
  Field& f = At(current_);
  KeepCursorOnView(f);
  int at = 0;
  if (f.kind == Kind::kText || f.kind == Kind::kNumber)
    at =
        std::min(f.cursor, std::max(0, std::min(static_cast<int>(f.text.size()), f.capacity - 1))) -
        f.first;
  else if (f.kind == Kind::kDate)
    at = std::min(f.cursor, f.capacity - 1);
  s.cursor_row = inner_.y1 + f.row - 1;
  s.cursor_col = inner_.x1 + f.col - 1 + at;
  s.cursor_visible = true;
}

void EntryScreen::DrawContents() {
  Window::DrawContents();
  const AttrPair body = body_attr_ ? *body_attr_ : colors_.Pair(kRoleText);
  for (const Static& t : texts_) WriteAt(t.row, t.col, t.text, body);
  for (int id = 0; id < FieldCount(); ++id) {
    KeepCursorOnView(At(id));
    DrawField(At(id), id);
  }
  PlaceCursor();
}

void EntryScreen::Draw() {
  Window::Draw();
  PlaceCursor();
}

void EntryScreen::Erase() {
  if (Drawn()) con_.screen.cursor_visible = false;
  Window::Erase();
}

bool EntryScreen::AcceptsChar(const Field& f, int at, char& c) const {
  if (f.kind == Kind::kNumber) {
    if (IsDigit(c)) return true;
    return c == '-' && at == 0 && (f.min > f.max || f.min < 0);
  }
  char p =
      f.picture.empty()
          ? 'X'
          : f.picture[static_cast<size_t>(std::min(at, static_cast<int>(f.picture.size()) - 1))];
  switch (p) {
    case '!':
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return true;
    case '9':
      return IsDigit(c);
    case '#':
      return IsDigit(c) || c == ' ' || c == '-' || c == '+' || c == '.';
    default:
      return true;
  }
}

void EntryScreen::EditText(Field& f, uint16_t key) {
  const int len = static_cast<int>(f.text.size());
  switch (key) {
    case kKeyLeft:
      f.cursor = std::max(f.cursor - 1, 0);
      return;
    case kKeyRight:
      f.cursor = std::min(f.cursor + 1, len);
      return;
    case kKeyHome:
      f.cursor = 0;
      return;
    case kKeyEnd:
      f.cursor = len;
      return;
    case kKeyIns:
      insert_ = !insert_;
      return;
    case kKeyBackspace:
      if (f.cursor > 0) f.text.erase(static_cast<size_t>(--f.cursor), 1);
      return;
    case kKeyDel:
      if (f.cursor < len) f.text.erase(static_cast<size_t>(f.cursor), 1);
      return;
    case kKeyCtrlY:
      f.text.clear();
      f.cursor = 0;
      f.first = 0;
      return;
    default:
      break;
  }
  const unsigned char ch = static_cast<unsigned char>(KeyChar(key));
  if (ch < 32 || ch == 127) return;
  char typed = static_cast<char>(ch);
  if (!AcceptsChar(f, f.cursor, typed)) {
    con_.Sound(kToneRefused);
    return;
  }
  if (insert_ || f.cursor >= len) {
    if (len >= f.capacity) {
      con_.Sound(kToneRefused);
      return;
    }
    f.text.insert(static_cast<size_t>(f.cursor), 1, typed);
  } else {
    f.text[static_cast<size_t>(f.cursor)] = typed;
  }
  ++f.cursor;
}

void EntryScreen::EditDate(Field& f, uint16_t key) {
  f.text.resize(static_cast<size_t>(f.capacity), ' ');
  auto slot = [&](int from, int step) {
    for (int at = from; at >= 0 && at < f.capacity; at += step)
      if (IsDateSlot(f.picture, at)) return at;
    return -1;
  };
  // The cursor rests on a digit place, or after the last one (the field's end).
  const int firstSlot = slot(0, 1);
  if (firstSlot < 0) return;
  if (f.cursor != f.capacity && !IsDateSlot(f.picture, f.cursor)) f.cursor = firstSlot;
  auto advance = [&] {
    int n = slot(f.cursor + 1, 1);
    f.cursor = n >= 0 ? n : f.capacity;
  };
  switch (key) {
    case kKeyLeft: {
      int p = slot(f.cursor - 1, -1);
      if (p >= 0) f.cursor = p;
      return;
    }
    case kKeyRight:
      if (f.cursor < f.capacity) advance();
      return;
    case kKeyHome:
      f.cursor = firstSlot;
      return;
    case kKeyEnd:
      f.cursor = f.capacity;
      return;
    case kKeyBackspace: {
      int p = slot(f.cursor - 1, -1);
      if (p < 0) return;
      f.cursor = p;
      f.text[static_cast<size_t>(p)] = ' ';
      return;
    }
    case kKeyDel:
      if (f.cursor < f.capacity) f.text[static_cast<size_t>(f.cursor)] = ' ';
      return;
    case kKeyCtrlY:
      for (int at = 0; at < f.capacity; ++at)
        if (IsDateSlot(f.picture, at)) f.text[static_cast<size_t>(at)] = ' ';
      f.cursor = firstSlot;
      return;
    default:
      break;
  }
  const char c = KeyChar(key);
  if ((IsDigit(c) || c == ' ') && f.cursor < f.capacity) {
    f.text[static_cast<size_t>(f.cursor)] = c;
    advance();
    return;
  }
  if (static_cast<unsigned char>(c) >= 32) con_.Sound(kToneRefused);
}

int EntryScreen::FieldAt(int row, int col) const {
  for (int id = 0; id < FieldCount(); ++id) {
    const Field& f = At(id);
    int r = inner_.y1 + f.row - 1, c1 = inner_.x1 + f.col - 1;
    if (row == r && col >= c1 && col < c1 + f.width) return id;
  }
  return -1;
}

Command EntryScreen::HandleEvent(const Event& e) {
  bool handled = false;
  Command cmd = CommonCommand(e, &handled);
  if (handled) {
    if (cmd == kCmdNone || cmd == kCmdHelp) return cmd;
    // A key bound by the program accepts the screen, as the done command does.
    return CommitAll() ? cmd : kCmdNone;
  }
  if (e.kind == Event::kMouse) {
    if (!MouseOn()) return kCmdNone;
    if (e.buttons == kMouseRight) return kCmdQuit;
    if (e.buttons != kMouseLeft) return kCmdNone;
    int id = FieldAt(e.row, e.col);
    if (!Enterable(id)) return kCmdNone;
    if (id != current_ && !MoveTo(id)) return kCmdNone;
    Field& f = At(id);
    int offset = e.col - (inner_.x1 + f.col - 1);
    if (f.kind == Kind::kNested) return kCmdNestedField;
    if (f.kind == Kind::kText || f.kind == Kind::kNumber) f.cursor = f.first + offset;
    if (f.kind == Kind::kDate) {
      f.cursor = offset;
      while (f.cursor < f.capacity && !IsDateSlot(f.picture, f.cursor)) ++f.cursor;
    }
    KeepCursorOnView(f);
    return kCmdNone;
  }
  if (e.kind != Event::kKey) return kCmdNone;
  switch (e.key) {
    case kKeyEsc:
      return kCmdQuit;
    case kKeyCtrlEnter:
    case kKeyPgDn:
      return CommitAll() ? kCmdDone : kCmdNone;
    case kKeyEnter:
      if (current_ >= 0 && At(current_).kind == Kind::kNested) return kCmdNestedField;
      if (current_ == LastEnterable()) return CommitAll() ? kCmdDone : kCmdNone;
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
  Field& f = At(current_);
  switch (f.kind) {
    case Kind::kNested:
      return e.key == kKeySpace ? kCmdNestedField : kCmdNone;
    case Kind::kYesNo: {
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(KeyChar(e.key))));
      if (c == 'Y' || c == 'N')
        f.yes = c == 'Y';
      else if (c == ' ')
        f.yes = !f.yes;
      else if (static_cast<unsigned char>(c) >= 32)
        con_.Sound(kToneRefused);
      f.text = ValueText(f);
      return kCmdNone;
    }
    case Kind::kDate:
      EditDate(f, e.key);
      return kCmdNone;
    case Kind::kText:
    case Kind::kNumber:
      EditText(f, e.key);
      KeepCursorOnView(f);
      return kCmdNone;
  }
  return kCmdNone;
}

void EntryScreen::Process() {
  if (InitError() != kErrNone) {
    SetError(NumberOf(InitError()));
    return;
  }
  if (!Drawn()) Draw();
  if (current_ < 0) SetCurrent(NextField(-1, 1));
  for (;;) {
    DrawContents();
    Event e = con_.NextEvent();
    Command cmd = HandleEvent(e);
    if (cmd != kCmdNone) {
      last_command_ = cmd;
      return;
    }
  }
}

}  // namespace qnt
