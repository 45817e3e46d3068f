#pragma once
// The kit's entry screen: a framed window holding a record's fields, each with its prompt,
// shown between "[" and "]", and visited one at a time in the order they were added. The
// screen keeps every field's value; Process runs until the user leaves the screen, and the
// caller then reads the last command and the values.
//
// Use:
//   EntryScreen form(con, Rect{5, 5, 75, 17}, colors);
//   form.SetFrameStyle(kFrameDouble);
//   form.AddHeader(" Edit File with tickets ", kHeaderTopCenter);
//   form.AddText("Maximum number . . . ", 13, 2);                      // static text
//   int title = form.AddTextField("DESCRIPTION: ", 2, 2, 2, 15,         // prompt, its place,
//                                 std::string(20, 'X'), header.Title,   // field place,
//                                 51);                                  // picture, value, help
//   int notes = form.AddTextField("NOTES: ", 4, 2, 4, 11, std::string(79, 'X'), notes, 51, 59);
//   int id = form.AddNumberField("use Lotto ID # ", 10, 2, 10, 19, "99", 7, 82, 0, 99);
//   int keep = form.AddYesNoField("Keep as a Text File:  ", 3, 32, 3, 55, false, 51);
//   int start = form.AddDateField("Starting date ...", 8, 27, 8, 54, dates, day, 83);
//   int tickets = form.AddNestedField("Tickets", 12, 48, 12, 62, 6);
//   form.SetProtected(count);                                           // shown, not entered
//   form.BindKey(kKeyF2, kCmdFormF2);
//   form.SetHelpProc(proc); form.SetMessageProc(show); form.SetMouse(true);
//   for (;;) {
//     form.Process();
//     if (form.LastCommand() == kCmdNestedField) { EditTickets(); continue; }
//     break;                                 // kCmdDone, kCmdQuit, a bound command, kCmdError
//   }
//   int64_t n = form.Number(id);
//   form.Erase();
//
// Places are rows and columns of the inner rectangle (from 1); "[" stands just left of a
// field and "]" just right of it, so a field needs a free column on either side.
//
// Pictures: in a text field 'X' takes any character, '!' any character forced to upper
// case, '9' a digit, '#' a digit, blank, sign or point; a field holds as many characters as
// its picture (its last picture character serves the rest when the capacity is larger).
// A text field may be narrower than its capacity: its view then scrolls sideways. A number
// field takes digits (and a leading minus when its range allows negatives), as many as its
// picture has places. A date field shows the program's date picture: its letters are digit
// places, its other characters stay in place; a field of blanks is "no date" (65535).
//
// Keys: Tab, Enter, Down go to the next field and Shift-Tab, Up to the previous one
// (wrapping, skipping protected fields); Enter on the last field, Ctrl-Enter and PgDn end the
// screen with the done command 47. On a nested field Enter or Space ends with command 46.
// In a text or number field: characters are typed at the cursor (insert mode; Ins toggles
// overwrite), Left, Right, Home, End move, Backspace and Del delete, Ctrl-Y empties the
// field. In a date field digits fill the digit places, the cursor skipping the fixed
// characters; Backspace, Del and Space blank a place, Ctrl-Y blanks the date. In a yes/no
// field Y and N set the value and Space turns it over. Esc ends with command 4. F1 (or both
// mouse buttons) calls the help procedure with the current field's help topic. Keys bound
// with BindKey end Process with their command. Mouse: a left click on a field enters it (a
// nested field then ends with 46); the right button ends with 4.
//
// Checks: a field's text becomes its value when the user leaves the field. A number out of
// the field's range or a text that is no valid date in 1900..2078 is refused with a message
// (the message procedure; without one the bell sounds) and the user stays in the field. The
// done command and bound commands first check every field that can be entered, and stay
// on the first one that fails. Esc leaves without checks; the fields keep the values they
// last accepted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/window.h"

namespace qnt {

// How date fields show and read dates; the program gives its own date picture and the
// conversions that go with it (the kit knows no date formats).
struct DateCodec {
  std::string picture;                               // "mm/dd/yyyy": letters are digit places
  std::function<std::string(uint16_t day)> to_text;  // the no-date value 65535 as blanks
  std::function<bool(std::string_view text, uint16_t& day)> from_text;  // false: not a date
};

// Shows a message to the user and waits for it to be read (the program's message window).
using MessageProc = std::function<void(std::string_view text)>;

class EntryScreen : public Window {
 public:
  enum class Kind { kText, kNumber, kYesNo, kDate, kNested };

  EntryScreen(Console& con, Rect inner, const ColorSet& colors, unsigned options = kWinFrame);

  // A static text at (row, column) of the inner rectangle.
  void AddText(std::string text, int row, int col);
  // Fields. Each returns its id; ids count from 0 in the order of adding, which is also the
  // order the fields are visited in. `width` 0 means as wide as the picture.
  int AddTextField(std::string prompt, int promptRow, int promptCol, int row, int col,
                   std::string picture, std::string value, int helpTopic, int width = 0);
  // `min` > `max`: no range limit.
  int AddNumberField(std::string prompt, int promptRow, int promptCol, int row, int col,
                     std::string picture, int64_t value, int helpTopic, int64_t min = 1,
                     int64_t max = 0);
  int AddYesNoField(std::string prompt, int promptRow, int promptCol, int row, int col, bool value,
                    int helpTopic);
  int AddDateField(std::string prompt, int promptRow, int promptCol, int row, int col,
                   const DateCodec& codec, uint16_t value, int helpTopic);
  // A field of `width` cells shown as `shownAs`; choosing it ends Process with command 46.
  int AddNestedField(std::string prompt, int promptRow, int promptCol, int row, int col,
                     int helpTopic, int width = 1, uint8_t shownAs = 219);
  // A protected field is shown but never entered.
  void SetProtected(int id, bool on = true);
  void SetMessageProc(MessageProc p) { message_ = std::move(p); }

  // Values (what the fields last accepted).
  std::string Text(int id) const;
  int64_t Number(int id) const;
  bool YesNo(int id) const;
  uint16_t Date(int id) const;
  void SetText(int id, std::string value);
  void SetNumber(int id, int64_t value);
  void SetYesNo(int id, bool value);
  void SetDate(int id, uint16_t value);
  // What the field shows (its text being edited).
  std::string FieldText(int id) const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // The field the user is in (-1 when none can be entered).
  int Current() const { return current_; }
  void SetCurrent(int id);
  bool InsertMode() const { return insert_; }

  void Draw() override;
  void Erase() override;
  void Process() override;
  // Handles one event as Process does; the command to end with, or kCmdNone.
  Command HandleEvent(const Event& e);

 protected:
  void DrawContents() override;

 private:
  struct Field {
    Kind kind = Kind::kText;
    std::string prompt;
    int prompt_row = 0, prompt_col = 0;
    int row = 1, col = 1;
    int width = 1;
    int capacity = 1;
    std::string picture;
    int help_topic = 0;
    bool is_protected = false;
    // Values.
    std::string text;  // kText value; for every kind the text being edited
    int64_t number = 0;
    int64_t min = 1, max = 0;
    bool yes = false;
    uint16_t date = 0xFFFF;
    DateCodec codec;
    uint8_t shown_as = 219;
    // Editing.
    int cursor = 0;
    int first = 0;  // first character on view
  };
  struct Static {
    std::string text;
    int row, col;
  };

  // A field of the kind with its prompt and both places set; the rest is the caller's.
  static Field NewField(Kind kind, std::string prompt, int promptRow, int promptCol, int row,
                        int col);
  int AddField(Field f);
  void Check(int row, int col, int width);
  bool Enterable(int id) const;
  int NextField(int from, int step) const;
  int LastEnterable() const;
  Field& At(int id) { return fields_[static_cast<size_t>(id)]; }
  const Field& At(int id) const { return fields_[static_cast<size_t>(id)]; }
  // The text a field shows for its value.
  std::string ValueText(const Field& f) const;
  void Reload(Field& f);
  // Makes the field's text its value; false (with a message) when the text is refused.
  bool Commit(int id);
  bool CommitAll();
  // Leaves the current field for `to`; false when the current field's text was refused.
  bool MoveTo(int to);
  void Complain(const std::string& text);
  void KeepCursorOnView(Field& f);
  void DrawField(const Field& f, int id);
  void PlaceCursor();
  void EditText(Field& f, uint16_t key);
  void EditDate(Field& f, uint16_t key);
  bool AcceptsChar(const Field& f, int at, char& c) const;
  int FieldAt(int row, int col) const;

  std::vector<Field> fields_;
  std::vector<Static> texts_;
  int current_ = -1;
  bool insert_ = true;
  MessageProc message_;
};

}  // namespace qnt
