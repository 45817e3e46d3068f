#pragma once
// The numbers that pass between the kit's windows and the programs: the command a modal
// window ends with, and why a window could not be built. Both are types of their own, so
// that a key, a command and an error can never be given one for another.
#include <iosfwd>

namespace qnt {

// What a modal window ended with (LastCommand()). A program's own commands are values of
// this type too, bound to keys with BindKey or given to dialog buttons (Command{150}); the
// kit's own are these.
enum class Command : int {
  kCmdNone = 0,          // the loop goes on
  kCmdSelect = 3,        // Enter: the highlighted item or the default button
  kCmdQuit = 4,          // Esc or the right mouse button
  kCmdError = 5,         // the window could not run; ErrorCode() says why
  kCmdMouseSelect = 6,   // the left mouse button on the highlighted item
  kCmdHelp = 31,         // F1 (or both mouse buttons) while no help procedure is installed
  kCmdNestedField = 46,  // an entry screen's nested field was chosen
  kCmdDone = 47,         // an entry screen was finished
  kCmdMemoF2 = 113,      // F2 in the memo editor, as the programs bind it
  kCmdUser = 200,        // the first of the programs' own commands (Alt-X, Skip)
  kCmdFormF2 = 201,      // F2 on a form, as the programs bind it
};
using enum Command;

// Why a window of the kit could not be built: its InitError(), and after a Process that
// could not run also its ErrorCode() (which otherwise holds DOS error numbers).
enum class KitError : int {
  kErrNone = 0,
  kErrOffScreen = 1,       // the frame leaves the 80x25 screen
  kErrNoRoom = 8,          // an empty rectangle, or a list item narrower than one column
  kErrPartOutside = 9,     // a menu item, dialog control or entry field lies outside its box
  kErrDuplicateCode = 10,  // two menu items share a code
  kErrNoOpener = 11,       // a sub-menu's opening item is missing or opens another one
  kErrNoMemory = 12,       // the memo editor asks for more memory than is free
};
using enum KitError;

// The numbers as the programs print them ("Error initializing QUINTRA menu 9").
constexpr int NumberOf(Command c) {
  return static_cast<int>(c);
}
constexpr int NumberOf(KitError e) {
  return static_cast<int>(e);
}

// For test messages: the number.
std::ostream& operator<<(std::ostream& out, Command c);
std::ostream& operator<<(std::ostream& out, KitError e);

}  // namespace qnt
