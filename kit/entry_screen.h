#pragma once
// The kit's entry screen: a framed window holding a record's fields, each with its prompt,
// shown between "[" and "]", and visited one at a time in the order they were added. The
// fields keep their values; Process runs until the user leaves the screen, and the caller
// then reads the last command and the values.
//
// Use:
//   EntryScreen form(con, Rect{5, 5, 75, 17}, colors);
//   form.SetFrameStyle(kFrameDouble);
//   form.AddHeader(" Edit File with tickets ", kHeaderTopCenter);
//   form.AddText("Maximum number . . . ", {13, 2});                     // static text
//   int title = form.Add<TextField>(
//       {.prompt = "DESCRIPTION: ", .prompt_at = {2, 2}, .at = {2, 15}, .help_topic = 51},
//       std::string(20, 'X'), header.Title);                           // picture, value
//   int notes = form.Add<TextField>({.prompt = "NOTES: ", .prompt_at = {4, 2}, .at = {4, 11},
//                                    .help_topic = 51, .width = 59},   // scrolls sideways
//                                   std::string(79, 'X'), notes);
//   int id = form.Add<NumberField>({.prompt = "use Lotto ID # ", .prompt_at = {10, 2},
//                                   .at = {10, 19}, .help_topic = 82},
//                                  "99", 7, NumberRange{.min = 0, .max = 99});
//   int keep = form.Add<YesNoField>({...}, false);
//   int start = form.Add<DateField>({...}, dates, day);                // a DateCodec
//   int tickets = form.Add<NestedField>({.prompt = "Tickets", .prompt_at = {12, 48},
//                                        .at = {12, 62}, .help_topic = 6});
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
// Places are (row, column) of the inner rectangle, from 1 (FieldSpec); "[" stands just
// left of a field and "]" just right of it, so a field needs a free column on either side.
// A prompt, text or field that leaves the window makes InitError() kErrPartOutside. What
// each kind of field takes is told in its header in kit/fields/.
//
// Keys: Tab, Enter, Down go to the next field and Shift-Tab, Up to the previous one
// (wrapping, skipping protected fields); Enter on the last field, Ctrl-Enter and PgDn end the
// screen with kCmdDone. On a nested field Enter or Space ends with kCmdNestedField. Other
// keys go to the field the user is in (insert mode is the screen's: Ins toggles it), and a
// key the field refuses sounds the bell. Esc ends with kCmdQuit. F1 (or both mouse
// buttons) shows the current field's help topic, and keys bound with BindKey end Process
// with their command, as in every window (kit/modal.h). Mouse: a left click on a field
// enters it (a nested field then ends with kCmdNestedField); the right button ends with
// kCmdQuit.
//
// Checks: a field's text becomes its value when the user leaves the field. A text the field
// refuses (a number out of range, no valid date) is shown with a message (the message
// procedure; without one the bell sounds) and the user stays in the field. kCmdDone and
// bound commands first check every field that can be entered, and stay on the first one
// that fails. Esc leaves without checks; the fields keep the values they last accepted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/entry_field.h"
#include "kit/fields/date_field.h"
#include "kit/fields/nested_field.h"
#include "kit/fields/number_field.h"
#include "kit/fields/text_field.h"
#include "kit/fields/yes_no_field.h"
#include "kit/modal_window.h"

namespace qnt {

// Shows a message to the user and waits for it to be read (the program's message window).
using MessageProc = std::function<void(std::string_view text)>;

class EntryScreen : public ModalWindow {
 public:
  EntryScreen(Console& con, Rect inner, const ColorSet& colors, unsigned options = kWinFrame);

  // A static text in the body colour.
  void AddText(std::string text, Place at);
  // Adds a field; its id. Ids count from 0 in the order of adding, which is also the order
  // the fields are visited in.
  int Add(std::unique_ptr<EntryField> field);
  // Adds a field of kind F made of its spec and F's own arguments.
  template <class F, class... Args>
  int Add(FieldSpec spec, Args&&... args) {
    return Add(std::make_unique<F>(std::move(spec), std::forward<Args>(args)...));
  }
  // A protected field is shown but never entered.
  void SetProtected(int id, bool on = true);
  void SetMessageProc(MessageProc p) { message_ = std::move(p); }

  // The field `id` (nullptr for an unknown id) and the field as kind F (nullptr for a field
  // of another kind).
  EntryField* FieldAt(int id);
  const EntryField* FieldAt(int id) const;
  template <class F>
  F* FieldAs(int id) {
    return dynamic_cast<F*>(FieldAt(id));
  }
  template <class F>
  const F* FieldAs(int id) const {
    return dynamic_cast<const F*>(FieldAt(id));
  }

  // Values, as the fields last accepted them (a text field's is its text as typed); an
  // unknown id or a field of another kind answers "", 0, false and no date.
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
  Command HandleEvent(const Event& e) override;
  void Refresh() override { DrawContents(); }

 protected:
  bool BeginModal() override;
  // A bound key accepts the screen as kCmdDone does: every field is checked first.
  Command AcceptBound(Command c) override;
  void DrawContents() override;

 private:
  struct Static {
    std::string text;
    Place at;
  };

  void Check(Place at, int width);
  bool Enterable(int id) const;
  int NextField(int from, int step) const;
  int LastEnterable() const;
  EntryField& At(int id) { return *fields_[static_cast<size_t>(id)]; }
  const EntryField& At(int id) const { return *fields_[static_cast<size_t>(id)]; }
  // Makes the field's text its value; false (with a message) when the text is refused.
  bool Commit(int id);
  bool CommitAll();
  // Leaves the current field for `to`; false when the current field's text was refused.
  bool MoveTo(int to);
  void Complain(const std::string& text);
  // The answer of the current field to a key or click.
  Command Answer(FieldAnswer a);
  void DrawField(const EntryField& f, int id);
  void PlaceCursor();
  int FieldUnder(int row, int col) const;

  std::vector<std::unique_ptr<EntryField>> fields_;
  std::vector<Static> texts_;
  int current_ = -1;
  bool insert_ = true;
  MessageProc message_;
};

}  // namespace qnt
