#pragma once
// The kit's dialog box: a framed window with a title on its top border, a shadow, static
// texts, edit fields with prompts and push buttons. One control at a time has the focus;
// Process runs until a button is pressed or the dialog is left, and the caller then reads
// the last command and the fields' edited texts. The dialog keeps its controls in the
// order they were added; that is also the Tab order.
//
// Use:
//   DialogBox d(con, Rect{23, 10, 57, 16}, colors, dialogColors, "Copy Report to disk");
//   int name = d.AddEditField("&New filename:", 2, 3,     // prompt: text, row, column
//                             3, 3, 31, 79,               // field: row, column, width, capacity
//                             start, kFieldUpper, 81);    // text, flags, help topic
//   d.AddCenteredText("e.i. A:\\Report1.TXT          ", 4);
//   d.AddButton("O&K", 6, 8, 8, kCmdSelect, true, 81);    // label, row, column, width,
//   d.AddButton("&Cancel", 6, 20, 8, kCmdQuit, false, 81);//   command, default?, help topic
//   if (d.InitError() != kErrNone) ...                    // cannot be used
//   d.SetMouse(con.HasMouse());
//   do d.Process(); while (d.LastCommand() == kCmdHelp);  // F1 without a help procedure
//   std::string typed = d.FieldText(name);
//   d.Erase();
//
// Rows and columns of controls are relative to the inner rectangle (from 1). A label's
// "&" marks its hot letter ("&&" is a plain "&"); the "&" itself is not shown.
//
// Keys: Tab / Shift-Tab move the focus to the next / previous field or button (wrapping).
// Enter presses the focused button, or the default button when a field has the focus
// (kCmdSelect when there is no default button). Esc ends with kCmdQuit. Alt + a hot letter
// focuses that field or presses that button; while a button has the focus the plain letter
// does the same. Space presses the focused button. In a field: printable characters are
// typed at the cursor (insert mode; Ins toggles overwrite), Left / Right / Home / End move,
// Backspace and Del delete, Ctrl-Y empties the field; the view scrolls sideways within a
// field narrower than its capacity. A field never holds more than its capacity.
// Mouse (when enabled): a left click on a button ends with that button's command, on a
// field it focuses the field and places the cursor; the right button ends with kCmdQuit.
// F1 and both buttons ask for help with the focused control's help topic, and bound keys
// end Process with their command, as for every window (kit/modal.h).
#include <string>
#include <string_view>
#include <vector>

#include "kit/modal_window.h"

namespace qnt {

// Edit field flags.
enum FieldFlag : unsigned {
  kFieldUpper = 1u << 0,  // every typed letter is forced to upper case
};

// The frame, shadow and title every dialog gets unless told otherwise.
inline constexpr unsigned kDialogOptions = kWinFrame | kWinShadow;

class DialogBox : public ModalWindow {
 public:
  DialogBox(Console& con, Rect inner, const ColorSet& colors, const DialogColorSet& dialogColors,
            std::string title, unsigned options = kDialogOptions);

  // A static text at (row, column); the id of the control.
  int AddText(std::string text, int row, int col);
  // A static text centred on `row` of the inner rectangle.
  int AddCenteredText(std::string text, int row);
  // An edit field with its prompt. `width` columns show, up to `capacity` characters are
  // held; `text` is the starting text (cut to the capacity).
  int AddEditField(std::string prompt, int promptRow, int promptCol, int row, int col, int width,
                   int capacity, std::string text, unsigned flags = 0, int helpTopic = 0);
  // A push button: `label` centred in `width` columns; pressing it ends Process with
  // `command`. At most one button is the default (the last one marked wins).
  int AddButton(std::string label, int row, int col, int width, Command command,
                bool isDefault = false, int helpTopic = 0);

  std::string FieldText(int id) const;
  void SetFieldText(int id, std::string text);
  // The control with the focus (its id) and moving it there (fields and buttons only).
  int Focus() const { return focus_; }
  void SetFocus(int id);

  void Draw() override;
  void Erase() override;
  Command HandleEvent(const Event& e) override;
  void Refresh() override { DrawContents(); }

 protected:
  bool BeginModal() override;
  void DrawContents() override;

 private:
  enum class Kind { kText, kField, kButton };
  struct Control {
    Kind kind = Kind::kText;
    int row = 1, col = 1;
    std::string text;    // static text, button label (without "&"), field contents
    int hot = -1;        // index of the hot letter in the label or prompt, -1 none
    std::string prompt;  // field prompt (without "&")
    int prompt_row = 0, prompt_col = 0;
    int width = 0;     // field or button width
    int capacity = 0;  // field capacity
    unsigned flags = 0;
    Command command = kCmdNone;  // button command
    int help_topic = 0;
    int cursor = 0;  // field: cursor index into text
    int first = 0;   // field: first character on view
  };

  bool Focusable(int id) const;
  void MoveFocus(int step);
  void DrawControl(const Control& c, int id);
  void DrawLabel(int row, int col, const std::string& text, int hot, AttrPair normal,
                 AttrPair hotAttr);
  void PlaceCursor();
  void KeepCursorOnView(Control& c);
  int ControlOfHotLetter(char letter) const;
  // Activates control `id` as its hot letter does: presses a button, focuses a field.
  // Returns the command to end with, or kCmdNone.
  Command Activate(int id);
  Command DefaultCommand() const;
  bool EditKey(Control& c, uint16_t key);
  int ControlAt(int row, int col) const;
  // Marks the dialog unusable (kErrPartOutside) when the span leaves the box.
  void Check(int row, int col, int width);

  DialogColorSet dcolors_;
  std::vector<Control> controls_;
  int focus_ = -1;
  int default_ = -1;
  bool insert_ = true;
};

}  // namespace qnt
