#include "slips/driver_rules.h"

namespace qnt {
namespace {

std::string Num(int v) {
  return std::to_string(v);
}

class RuleList {
 public:
  void Add(std::string_view field, std::string message) {
    breaks.push_back({field, std::move(message)});
  }
  // "NAME V is not LO..HI" when v lies outside lo..hi.
  void Range(std::string_view field, int v, int lo, int hi) {
    if (v < lo || v > hi) {
      Add(field, std::string(field) + " " + Num(v) + " is not " + Num(lo) + ".." + Num(hi));
    }
  }
  std::vector<DriverRuleBreak> breaks;
};

}  // namespace

int EffectiveRowsUsed(const SlipDriver& d) {
  return d.RowsUsed == 0 ? d.TicketRows : d.RowsUsed;
}

int ColumnCorrSum(const SlipDriver& d) {
  int s = 0;
  for (int8_t c : d.ColumnCorr) s += c;
  return s;
}

std::vector<DriverRuleBreak> BrokenDriverRules(const SlipDriver& d) {
  RuleList r;
  r.Range("NumbersPerTicket", d.NumbersPerTicket, 1, 12);
  r.Range("HighestNumber", d.HighestNumber, 0, 90);
  r.Range("LinesPerTicket", d.LinesPerTicket, 1, 15);
  r.Range("PositionsPerLine", d.PositionsPerLine, 1, 15);
  r.Range("TicketRows", d.TicketRows, 1, 15);
  r.Range("PrinterGroup", d.PrinterGroup, 0, 3);
  if (d.TicketsAcross < 1) r.Add("TicketsAcross", "TicketsAcross 0 is not at least 1");

  // RowsUsed: 0 (all rows) or 2..TicketRows; a bet slip of one ticket row fills that row.
  if (d.RowsUsed != 0) {
    int lo = d.TicketRows == 1 ? 1 : 2;
    if (d.RowsUsed < lo || d.RowsUsed > d.TicketRows) {
      r.Add("RowsUsed", "RowsUsed " + Num(d.RowsUsed) + " is not 0 or " + Num(lo) + ".." +
                            "TicketRows (" + Num(d.TicketRows) + ")");
    }
  }

  // A load for two bet slips must fit the 30 ticket rows of the slip image.
  int rows = EffectiveRowsUsed(d);
  if (2 * d.TicketsAcross * rows > 30) {
    r.Add("RowsUsed", "2 x TicketsAcross (" + Num(d.TicketsAcross) + ") x rows used (" + Num(rows) +
                          ") is " + Num(2 * d.TicketsAcross * rows) +
                          ", more than the 30 tickets of a load");
  }

  // Marked and blank cells are equally wide, and a cell fits its 15 bytes.
  int markWidth = d.MarkLead + d.MarkDots + d.MarkTrail;
  if (markWidth != d.CellWidth) {
    r.Add("CellWidth", "MarkLead + MarkDots + MarkTrail (" + Num(markWidth) +
                           ") is not CellWidth (" + Num(d.CellWidth) + ")");
  }
  if (d.CellWidth > 15) r.Add("CellWidth", "CellWidth " + Num(d.CellWidth) + " is above 15");

  // Column corrections: none beyond the positions of a line, and none that removes more
  // than a whole cell (the line would come out shorter than the 480 columns announced).
  for (int l = 1; l <= 15; ++l) {
    int c = d.ColumnCorr[l - 1];
    if (l > d.PositionsPerLine && c != 0) {
      r.Add("ColumnCorr", "ColumnCorr entry " + Num(l) + " is " + Num(c) +
                              ", but only entries 1..PositionsPerLine (" + Num(d.PositionsPerLine) +
                              ") may be nonzero");
    } else if (c < 0 && -c > d.CellWidth) {
      r.Add("ColumnCorr", "ColumnCorr entry " + Num(l) + " (" + Num(c) +
                              ") removes more than CellWidth (" + Num(d.CellWidth) + ") columns");
    }
  }

  // Both bet slips and the margins fit the 480 dot columns of a printed line.
  int width =
      2 * (d.Margin + d.TicketsAcross * (d.PositionsPerLine * d.CellWidth + ColumnCorrSum(d)));
  if (width > 480) {
    r.Add("Margin",
          "2 x (Margin + TicketsAcross x (PositionsPerLine x CellWidth + ColumnCorr "
          "sum)) is " +
              Num(width) + ", more than the 480 dot columns of a line");
  }

  for (int k = 1; k <= 15; ++k) {
    for (int l = 1; l <= 15; ++l) {
      int v = d.Layout[k - 1][l - 1];
      if (v > 90) {
        r.Add("Layout", "Layout entry (line " + Num(k) + ", position " + Num(l) + ") " + Num(v) +
                            " is above 90");
      }
    }
  }
  return std::move(r.breaks);
}

std::string BrokenDriverRule(const SlipDriver& d) {
  std::vector<DriverRuleBreak> b = BrokenDriverRules(d);
  return b.empty() ? std::string() : b.front().message;
}

}  // namespace qnt
