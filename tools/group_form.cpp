/*
 * Builds the group form as one string from a fixed table of lines and hands it to the set-up
 * context to be written. GroupFormText joins the lines and ends each with CR LF itself, so the
 * file's line ends never depend on the host. WriteGroupForm adds nothing but the file name
 * GroupFRM.TXT, so its result is whatever PutFile reports.
 */
#include "tools/group_form.h"

namespace qnt {

std::string GroupFormText() {
  // The table holds pointers to literals; an empty string is a blank line of the form and still
  // gets its CR LF. In the boxed member table every row keeps the column positions of the '+----+'
  // rulers, so changing one column's width means changing every row and ruler of that table.
  static const char* const kLines[] = {
      "",
      "                          L O T T O   G R O U P   F O R M",
      "",
      " Group name: ______________________________   Lotto: ____________________",
      " Organizer:  ______________________________   Phone: ____________________",
      " First draw: ______________   Last draw: ______________   Draws: ________",
      "",
      " Every member pays his share before the first draw. Winnings are divided in",
      " proportion to the shares paid, after the cost of the tickets of the next",
      " draw when the group goes on playing.",
      "",
      " +----+------------------------------+--------+----------+----------------+",
      " | No | Member                       | Shares | Paid     | Signature      |",
      " +----+------------------------------+--------+----------+----------------+",
      " |  1 |                              |        |          |                |",
      " |  2 |                              |        |          |                |",
      " |  3 |                              |        |          |                |",
      " |  4 |                              |        |          |                |",
      " |  5 |                              |        |          |                |",
      " |  6 |                              |        |          |                |",
      " |  7 |                              |        |          |                |",
      " |  8 |                              |        |          |                |",
      " |  9 |                              |        |          |                |",
      " | 10 |                              |        |          |                |",
      " | 11 |                              |        |          |                |",
      " | 12 |                              |        |          |                |",
      " +----+------------------------------+--------+----------+----------------+",
      " |    | Total                        |        |          |                |",
      " +----+------------------------------+--------+----------+----------------+",
      "",
      " Tickets played (ticket file: ____________   wheel: ____________________)",
      "",
      "  1: __ __ __ __ __ __     2: __ __ __ __ __ __     3: __ __ __ __ __ __",
      "  4: __ __ __ __ __ __     5: __ __ __ __ __ __     6: __ __ __ __ __ __",
      "  7: __ __ __ __ __ __     8: __ __ __ __ __ __     9: __ __ __ __ __ __",
      " 10: __ __ __ __ __ __    11: __ __ __ __ __ __    12: __ __ __ __ __ __",
      "",
      " Draw date     Winning numbers           Prizes won     Paid out / kept",
      " ____________  __ __ __ __ __ __  + __   _____________  _________________",
      " ____________  __ __ __ __ __ __  + __   _____________  _________________",
      " ____________  __ __ __ __ __ __  + __   _____________  _________________",
      " ____________  __ __ __ __ __ __  + __   _____________  _________________",
      "",
      " Bet slips kept by: ______________________   Checked by: ____________________",
      "",
  };
  std::string text;
  // The line end is added after every line, the last one included, so a table of n lines gives
  // exactly n CR LF pairs and the text ends with a line break.
  for (const char* line : kLines) text += std::string(line) + "\r\n";
  return text;
}

bool WriteGroupForm(SetupContext& c) {
  // False when PutFile fails; whether an existing GroupFRM.TXT is kept or overwritten is decided
  // inside PutFile, not here.
  return c.PutFile("GroupFRM.TXT", GroupFormText());
}

}  // namespace qnt
