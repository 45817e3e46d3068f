// EditTicketText: the memo editor over a ticket file's text form, opened from the form's
// "Tickets" field.
#include <string>

#include "kit/memo_editor.h"
#include "tickets/ticket_editor.h"

namespace qnt {
namespace {

// " Line: xxx Column: xxx ": each number left-aligned in three places, cut to three.
std::string PositionText(int64_t line, int column) {
  auto three = [](std::string n) {
    n.resize(3, ' ');
    return n;
  };
  return " Line: " + three(std::to_string(line)) + " Column: " + three(std::to_string(column)) +
         " ";
}

// What went wrong with the text form, for the user.
std::string FileProblem(std::string_view what, std::string_view path, int error) {
  std::string why;
  switch (error) {
    case 2:
    case 3:
      why = ": not found";
      break;
    case 5:
      why = ": read-only or locked";
      break;
    case 101:
      why = ": the disk is full";
      break;
    default:
      break;
  }
  return std::string(what) + " " + std::string(path) + why + " (" + std::to_string(error) + ")";
}

}  // namespace

int64_t TicketTextBufferSize(const LottoHeader& lotto, int32_t ticketCount) {
  const int64_t count = ticketCount < 0 ? 0 : ticketCount;
  return 3 * static_cast<int64_t>(lotto.MaxPerTicket.get()) * count + 10000;
}

void EditTicketText(TicketEditing& ed, const TicketForm& form) {
  Suite& s = ed.suite;
  MemoEditor memo(ed.con, kTicketTextBox, ColorSet::FromBytes(s.def.Colors),
                  TicketTextBufferSize(s.lotto, form.ticket_count), s.os, kWinFrame | kWinVScroll);
  if (memo.InitError() != kErrNone) {
    MessagePrompt(s, "Not enough memory for Memo file ");
    return;
  }
  memo.SetHelpTopic(kTicketTextHelpTopic);
  memo.SetHelpProc(ed.help);
  memo.SetMouse(true);
  Screen& screen = ed.con.screen;
  const AttrPair positionAttr{126, s.def.Colors[11]};
  memo.SetPositionProc([&screen, positionAttr](int64_t line, int column) {
    screen.Write(24, 3, PositionText(line, column), screen.Pick(positionAttr));
  });
  memo.AddHeader(" " + std::to_string(form.ticket_count) + " Tickets ", kHeaderTopCenter);
  memo.AddHeader(" F2 Save     ESC=Leave ", kHeaderBottomRight);

  const std::string path = "T\\" + form.file_name + ".TXT";
  if (int e = memo.Load(path); e != 0) {
    MessagePrompt(s, FileProblem("Can not read", path, e));
    return;
  }
  memo.BindKey(kKeyF2, kCmdMemoF2);
  memo.SetWrapColumn(80);
  memo.SetTabSize(3);

  for (;;) {
    memo.Process();
    const Command c = memo.LastCommand();
    if (c == kCmdMemoF2) {
      const int e = memo.Save();
      if (e == 0) break;
      // The edits stay in the editor: the user may try again or leave with Esc.
      MessagePrompt(s, FileProblem("Can not save", path, e));
      continue;
    }
    if (c == kCmdQuit) break;
    if (c == kCmdError) {
      MessagePrompt(s, " Error in Memo screen (tID)");
      break;
    }
  }
  memo.Erase();
}

}  // namespace qnt
