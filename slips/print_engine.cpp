/*
 * Builds the printer bytes of a load from a ticket image. Image rows from 1 are tickets, columns
 * from 1 are lotto numbers, and column 0 is blank. BuildCells makes the blank and mark cells from
 * the driver, and FillSlipImage and MarkTickets fill the image. LoadBytes walks ticket rows and
 * their lines, sending the group's graphics start, margins, both slips' cells and a spacing
 * sequence after every line. The public print paths call BuildCells first, so a changed driver
 * takes effect. PrintLoad checks LoadRefusal, then sends the bytes through a platform printer
 * handle.
 */
#include "slips/print_engine.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"
#include "slips/driver_rules.h"

namespace qnt {
namespace {

constexpr int kLineColumns = 480;
constexpr size_t kMaxCellBytes = 79;  // BlankCell and MarkCell are cut to this

// A cell of the image as the line takes it: exactly CellWidth dot columns. With the image
// filled from the current driver this is the cell itself; a cell left from another driver
// is cut or padded so that the line keeps its 480 columns.
void AppendCell(std::string& out, std::string_view cell, int width, int corr) {
  // For width 6, corr -2 and a 6-byte cell, bytes 2..5 are appended: 4 columns. For corr +3 the
  // cell is followed by 3 zero columns, so 9 in all. A 4-byte cell of width 6 is padded with 2
  // zeros.
  size_t n = std::min(cell.size(), static_cast<size_t>(width));
  size_t skip = corr < 0 ? std::min(static_cast<size_t>(-corr), static_cast<size_t>(width)) : 0;
  if (skip < n) out.append(cell.substr(skip, n - skip));
  size_t shown = std::max(n, skip);
  out.append(static_cast<size_t>(width) - shown, '\0');
  if (corr > 0) out.append(static_cast<size_t>(corr), '\0');
}

}  // namespace

void SlipCell::Set(std::string_view cell) {
  // len is capped at the array's size, and only len bytes are copied.
  len = static_cast<uint8_t>(std::min(cell.size(), sizeof dots));
  std::memcpy(dots, cell.data(), len);
}

// A positive n appends n zero columns; a negative n removes up to -n from the front, leaving an
// empty cell when n exceeds its size.
std::string AdjustCell(std::string_view cell, int n) {
  std::string out(cell);
  if (n > 0) {
    out.append(static_cast<size_t>(n), '\0');
  } else if (n < 0) {
    out.erase(0, std::min(out.size(), static_cast<size_t>(-n)));
  }
  return out;
}

std::string SpacingSequence(int n) {
  std::string s =
      "\x1b"
      "3";
  // Only the low byte of n is sent: 260 becomes 4 and -1 becomes 0xFF.
  s.push_back(static_cast<char>(static_cast<uint8_t>(n & 0xFF)));
  return s;
}

std::string AlignmentCaption(const SuiteDef& def, const SlipDriver& d) {
  return "LPT" + std::to_string(def.PrinterPort) + " TEST FOR " + d.Description.str() + "\n\r\n";
}

PrintEngine::PrintEngine(Suite& suite, const SlipDriver& driver) : suite_(suite), driver_(driver) {
  BuildCells();
  FillSlipImage(false);
}

void PrintEngine::BuildCells() {
  const SlipDriver& d = driver_;
  blank_.assign(d.CellWidth, '\0');
  // Lead zero columns, then MarkDots columns of the pin pattern, then trail zero columns.
  mark_.assign(d.MarkLead, '\0');
  mark_.append(d.MarkDots, static_cast<char>(d.MarkPattern));
  mark_.append(d.MarkTrail, '\0');
  if (blank_.size() > kMaxCellBytes) blank_.resize(kMaxCellBytes);
  if (mark_.size() > kMaxCellBytes) mark_.resize(kMaxCellBytes);
}

void PrintEngine::FillSlipImage(bool marked) {
  SlipCell blank, mark;
  blank.Set(blank_);
  mark.Set(marked ? mark_ : blank_);
  // Row 0 is left untouched, and column 0 always stays blank. In marked mode every number column
  // holds a mark, as the alignment test needs.
  for (int t = 1; t < SlipImage::kRows; ++t) {
    image_.cells[t][0] = blank;
    for (int c = 1; c < SlipImage::kColumns; ++c) image_.cells[t][c] = mark;
  }
}

void PrintEngine::MarkTickets(std::span<const TicketRecord> tickets) {
  SlipCell mark;
  mark.Set(mark_);
  // Up to 12 numbers per ticket, and ticket t fills image row t. A number outside 1..kColumns-1 is
  // skipped.
  int per = std::min<int>(driver_.NumbersPerTicket, 12);
  size_t count = std::min<size_t>(tickets.size(), SlipImage::kRows - 1);
  for (size_t t = 1; t <= count; ++t) {
    const TicketRecord& ticket = tickets[t - 1];
    for (int n = 0; n < per; ++n) {
      int number = ticket[n];
      if (number >= 1 && number < SlipImage::kColumns) image_.cells[t][number] = mark;
    }
  }
}

std::string PrintEngine::LoadRefusal(int rows) const {
  const SlipDriver& d = driver_;
  std::string rule = BrokenDriverRule(d);
  if (!rule.empty()) return rule;
  if (rows == 0) rows = d.TicketRows;
  // Both slips need across tickets for each row, inside image rows 1..kRows-1. For example, across
  // 2 and 5 rows need 20 image rows.
  if (rows < 1 || rows > d.TicketRows || 2 * d.TicketsAcross * rows > SlipImage::kRows - 1) {
    return "a load of " + std::to_string(rows) + " ticket rows does not fit the bet slip";
  }
  return "";
}

std::string PrintEngine::LoadBytes(int rows) const {
  // A refused load yields no bytes at all.
  if (!LoadRefusal(rows).empty()) return "";
  const SlipDriver& d = driver_;
  const SuiteDef& def = suite_.def;
  if (rows == 0) rows = d.TicketRows;
  const PrinterGroupRow& group = PrinterGroupOf(d.PrinterGroup);
  const int across = d.TicketsAcross;
  const int positions = d.PositionsPerLine;
  const int width = d.CellWidth;
  // Not clamped; a filler of 0 or less simply adds no columns below.
  const int filler =
      kLineColumns - 2 * d.Margin - 2 * across * ColumnCorrSum(d) - 2 * across * positions * width;
  const std::string_view blank(blank_);

  std::string out;
  const size_t lineBytes = group.GraphicsStart.size() + kLineColumns + 5;
  out.reserve(static_cast<size_t>(rows) * d.LinesPerTicket * lineBytes + 16);

  // One bet slip's part of line k for ticket row j: its tickets' cells side by side.
  auto slip = [&](int firstImageRow, int k, bool blankSlip) {
    for (int i = 1; i <= across; ++i) {
      // The tickets of a ticket row are consecutive image rows.
      const SlipCell* row = image_.cells[firstImageRow + i - 1];
      for (int l = 1; l <= positions; ++l) {
        int corr = d.ColumnCorr[l - 1];
        // The Layout number picks the image column, so a position numbered 0 takes the blank
        // column 0. The right slip is sent blank when only one slip is loaded.
        std::string_view cell = blankSlip ? blank : row[d.Layout[k - 1][l - 1]].view();
        AppendCell(out, cell, width, corr);
      }
    }
  };

  for (int j = 1; j <= rows; ++j) {
    // The left slip uses image rows 1..across*rows and the right slip the next across*rows. For
    // example, with across 2 and 5 rows, j 1 uses rows 1-2 and 11-12.
    const int leftRow = (j - 1) * across + 1;
    const int rightRow = across * rows + (j - 1) * across + 1;
    for (int k = 1; k <= d.LinesPerTicket; ++k) {
      out.append(group.GraphicsStart);
      out.append(d.Margin, '\0');
      slip(leftRow, k, false);
      if (filler > 0) out.append(static_cast<size_t>(filler), '\0');
      slip(rightRow, k, def.OneSlipLoaded != 0);
      out.append(d.Margin, '\0');
      // After a ticket's last line no line feed follows this sequence. The ticket spacing sent
      // next is therefore the one that applies to that feed.
      out.append(SpacingSequence(d.LineSpacing + d.LineGapCorr[k - 1]));
      if (k < d.LinesPerTicket) out.append("\r\n");
    }
    out.append(SpacingSequence(d.TicketSpacing + d.TicketGapCorr[j - 1]));
    out.append("\r\n");
  }
  if (def.FormFeed) out.push_back('\f');
  out.append(group.JobEnd);
  return out;
}

bool PrintEngine::PrinterProblem(int printerError) {
  if (printerError == 0) return false;
  Beep(suite_, kBeepLow);
  // A page target adds what went wrong (a print server's answer); the others have nothing.
  const std::string why = suite_.os.TakePrinterMessage();
  MessagePrompt(suite_,
                why.empty() ? std::string(" Printer problem ") : " Printer problem: " + why + " ");
  if (wait_key) wait_key();
  return true;
}

std::string PrintEngine::BytesToSend(int rows) {
  BuildCells();
  return LoadBytes(rows);
}

bool PrintEngine::PrintLoad(int rows) {
  BuildCells();
  std::string refusal = LoadRefusal(rows);
  if (!refusal.empty()) {
    MessagePrompt(suite_, " Printer driver refused: " + refusal + " ");
    return false;
  }
  std::string bytes = BytesToSend(rows);

  Platform& os = suite_.os;
  int handle = -1;
  if (PrinterProblem(os.OpenPrinter(suite_.def.PrinterPort, handle))) return false;
  size_t put = 0;
  int e = os.Write(handle, bytes.data(), bytes.size(), put);
  // A short write counts as a write error.
  if (e == 0 && put < bytes.size()) e = kDosDiskWrite;
  int closed = os.Close(handle);
  // The handle is closed even after a failed write, and a write error is reported ahead of a close
  // error.
  return !PrinterProblem(e != 0 ? e : closed);
}

std::string PrintEngine::AlignmentTestBytes() {
  BuildCells();
  // The image is left full of marks afterwards, until FillSlipImage or MarkTickets changes it. A
  // RowsUsed of 0 prints every ticket row.
  FillSlipImage(true);
  return BytesToSend(driver_.RowsUsed);
}

std::string PrintEngine::PrintAlignmentTest() {
  BuildCells();
  FillSlipImage(true);
  // The caption is returned whether or not the printing succeeded.
  PrintLoad(driver_.RowsUsed);
  return AlignmentCaption(suite_.def, driver_);
}

}  // namespace qnt
