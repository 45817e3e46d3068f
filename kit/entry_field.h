#pragma once
// One field of an entry screen (kit/entry_screen.h): where it stands and what it says
// (FieldSpec), the text being edited with its cursor and view, and what a kind of field
// does differently. The kinds are small classes in kit/fields/ (text, number, date, yes/no,
// nested); a new kind is one new class there that overrides what it does differently:
//   ValueText  the text that shows the value (and is edited when the field is entered)
//   Commit     makes the edited text the value, or refuses it with a message
//   EditKey    one key while the user is in the field
//   Click      a left click on the field
//   CursorCell where the cursor shows
// The screen owns the fields, moves between them, draws them and checks them.
#include <cstdint>
#include <string>

#include "kit/window.h"

namespace qnt {

// Where a field stands and what it says, filled at the call site with designated
// initialisers: {.prompt = "NOTES: ", .prompt_at = {4, 2}, .at = {4, 11}, .help_topic = 51}.
// Places are (row, column) of the screen's inner rectangle, from 1.
struct FieldSpec {
  std::string prompt = {};  // shown at prompt_at in the label colour; "" for none
  Place prompt_at = {};
  Place at = {};       // the field's first cell: "[" stands left of it and "]" right of it
  int help_topic = 0;  // what F1 shows while the user is in the field
  int width = 0;       // cells on view; 0: as many as the field holds
};

// What a field made of a key or a click.
enum class FieldAnswer {
  kTaken,    // used, or nothing to do with it
  kRefused,  // cannot be taken here: the screen sounds kToneRefused
  kOpens,    // a nested field was chosen: the screen ends with kCmdNestedField
};

class EntryField {
 public:
  // `capacity`: the characters the field holds; it shows spec.width of them (all when 0).
  EntryField(FieldSpec spec, int capacity);
  virtual ~EntryField() = default;
  EntryField(const EntryField&) = delete;
  EntryField& operator=(const EntryField&) = delete;

  const FieldSpec& Spec() const { return spec_; }
  int Width() const { return width_; }
  int Capacity() const { return capacity_; }
  // A protected field is shown but never entered.
  bool Protected() const { return protected_; }
  void SetProtected(bool on) { protected_ = on; }

  // The text being edited; for a field not entered, the text of its value.
  const std::string& Text() const { return text_; }
  // The text on view: Width() cells from the first one on view.
  std::string View() const;

  // The text that shows the field's value.
  virtual std::string ValueText() const = 0;
  // Makes the edited text the field's value: "" when accepted, else the message that
  // refuses it (the field keeps its last value and the user stays in it).
  virtual std::string Commit() { return ""; }
  // One key while the user is in the field; `insert` is the screen's insert mode.
  virtual FieldAnswer EditKey(uint16_t key, bool& insert) = 0;
  // A left click `offset` cells right of the field's first cell (the field was entered).
  virtual FieldAnswer Click(int offset);
  // Enter on the field: the screen moves on to the next field unless this is true.
  virtual bool OpensOnEnter() const { return false; }
  // The cell the cursor shows in, counted from the field's first cell.
  virtual int CursorCell() const;
  // Takes the value's text again, the cursor where entering the field puts it.
  virtual void Reload();
  // Keeps the cursor on the text and the view on the cursor.
  virtual void KeepCursorOnView();

 protected:
  // The line editing of the text and number fields: characters typed at the cursor
  // (inserted, or overwriting when `insert` is off; Ins toggles it), Left, Right, Home, End,
  // Backspace, Del, Ctrl-Y empties the text. A character Accepts refuses is not typed.
  FieldAnswer EditLine(uint16_t key, bool& insert);
  // Whether character `c` may be typed at `at` (it may be changed, e.g. to upper case).
  virtual bool Accepts(int at, char& c) const;

  std::string text_;
  int cursor_ = 0;  // index into text_
  int first_ = 0;   // first character on view

 private:
  FieldSpec spec_;
  int capacity_;
  int width_;
  bool protected_ = false;
};

}  // namespace qnt
