// qntticket import: a list of numbers, one ticket a line, checked line by line and written
// as a ticket file through the saver, without holding the list or the file in memory.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <vector>

#include "platform/day_number.h"
#include "platform/dos_name.h"
#include "platform/replacing_file.h"
#include "tools/ticket_list.h"
#include "tools/ticket_tool_files.h"
#include "tools/utf8_text.h"

namespace qnt {
namespace {

// Only the first 50 faults are printed; faultCount still counts all of them for the closing
// summary.
constexpr int kMaxFaultsShown = 50;
// NextLine keeps at most this many bytes, and the import loop reports the cut with column kMaxLine
// + 1, that is 4097.
constexpr int kMaxLine = 4096;  // a longer line is a fault; its rest is not read
// The capacities that RecordText cuts to; the default title is also cut to kTitleLength, but
// without a warning.
constexpr size_t kTitleLength = 20;
constexpr size_t kNotesLength = 79;

int Fail(TicketToolContext& c, const std::string& why) {
  c.err << kTicketToolName << ": " << why << '\n';
  return 1;
}

// The next line of `in` without its LF, at most kMaxLine bytes; `cut` when it was longer.
// False at the end of the input.
bool NextLine(std::streambuf& in, std::string& line, bool& cut) {
  // Both outputs are reset on every call, so a reused buffer never carries over an earlier line.
  line.clear();
  cut = false;
  int ch = in.sbumpc();
  // End of input before any byte ends the list. A lone "\n" gives an empty line, and a last line
  // without LF is still returned once.
  if (ch == std::char_traits<char>::eof()) return false;
  while (ch != std::char_traits<char>::eof() && ch != '\n') {
    // Bytes past the limit are read and dropped, so the next call starts on the next line; a
    // 5000-byte line keeps 4096 bytes and sets `cut`.
    if (line.size() < static_cast<size_t>(kMaxLine)) {
      line += static_cast<char>(ch);
    } else {
      cut = true;
    }
    ch = in.sbumpc();
  }
  return true;
}

// A text of the command line as a string of the suite's records: code page 437, cut to
// `capacity` characters (with a warning when it had to be cut).
std::string RecordText(TicketToolContext& c, std::string_view utf8, size_t capacity,
                       std::string_view what) {
  // The text is converted before it is measured, so `capacity` counts code page 437 bytes, one per
  // character.
  std::string text = Utf8ToCp437(utf8);
  if (text.size() > capacity) {
    text.resize(capacity);
    c.err << kTicketToolName << ": warning: the " << what << " cut to " << capacity
          << " characters: " << Cp437ToUtf8(text) << '\n';
  }
  return text;
}

// The file name of a path without folder and extension.
std::string_view BareStem(std::string_view path) {
  // Without a '/', find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is taken
  // as the name.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  // "lists/week.txt" gives "week", and "a.b.c" gives "a.b"; a dot at position 0, as in ".list",
  // keeps the name whole.
  return dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

int ImportTicketList(TicketToolContext& c, std::string_view input, std::string_view name,
                     const ImportOptions& options) {
  std::string error;
  ToolFile target;
  if (!TicketFileOf(c, name, target, error)) return Fail(c, error);
  bool folder = false;
  if (ToolFileExists(target, &folder)) {
    if (folder) return Fail(c, target.shown + " is a folder");
    // An existing ticket file without --force is refused before the lotto or the input is opened.
    if (!options.force) return Fail(c, target.shown + " exists (--force replaces it)");
  }

  LottoHeader lotto{};
  std::string lottoShown;
  // A null pointer asks LoadToolLotto for the current lotto, which is the default that
  // ImportOptions documents.
  if (!LoadToolLotto(c, options.lotto ? &*options.lotto : nullptr, lotto, lottoShown, error)) {
    return Fail(c, error);
  }
  TicketListRules rules;
  if (!RulesOfLotto(lotto, rules, error)) {
    return Fail(c, "the lotto of " + lottoShown + " cannot have ticket files: " + error);
  }

  const bool standardInput = input == "-";
  const std::string inputShown(input);
  std::ifstream file;
  if (!standardInput) {
    std::error_code ec;
    // A folder gets its own message instead of an errno text from a failed open.
    if (std::filesystem::is_directory(std::string(input), ec)) {
      return Fail(c, "cannot read " + inputShown + ": it is a folder");
    }
    file.open(std::string(input), std::ios::binary);
    if (!file) return Fail(c, "cannot read " + inputShown + ": " + std::strerror(errno));
  }
  // Both sources are read byte by byte through their streambuf by NextLine.
  std::streambuf& in = standardInput ? *c.in.rdbuf() : *file.rdbuf();

  TicketHeader header;
  // Zeroing every header byte leaves TicketCount at 0 in the placeholder written first.
  std::memset(&header, 0, sizeof header);
  // PerTicket takes the lotto's maximum, so every record has room for the longest ticket; shorter
  // tickets keep zero bytes after their numbers.
  header.PerTicket = static_cast<uint8_t>(rules.max_per_ticket);
  header.TopNumber = static_cast<uint8_t>(rules.top_number);
  header.LottoId = lotto.LottoId;
  header.StartDate.set(kNoDate);
  header.EndDate.set(kNoDate);
  header.AutoCheck = 0;
  // When the list comes from standard input, the default title is the stem of the target ticket
  // file; otherwise it is the input's bare file name.
  const std::string_view defaultTitle =
      standardInput ? DosStem(DosFilePart(target.path)) : BareStem(input);
  header.Title.set(options.title ? RecordText(c, *options.title, kTitleLength, "title is")
                                 : Utf8ToCp437(defaultTitle).substr(0, kTitleLength));
  if (options.notes) header.Notes.set(RecordText(c, *options.notes, kNotesLength, "notes are"));
  // Every ticket write uses this size, so each record is exactly PerTicket-sized whatever the
  // ticket holds.
  const size_t recordSize = TicketRecordSize(header.PerTicket);

  ReplacingFile out(*target.os, target.path);
  if (int e = out.Create(); e != 0)
    return Fail(c, "cannot write " + target.shown + ": " + DosErrorWords(e));
  // The header is written first to hold its place; it is written again once the ticket count is
  // known.
  out.Write(&header, sizeof header);

  TicketListReader reader(rules);
  std::vector<SourceProblem> faults;
  int64_t faultCount = 0;
  int64_t tickets = 0;
  int64_t lineNo = 0;
  int64_t headingLine = 0;
  std::string line;
  bool cut = false;
  // The whole input is read even after a fault, so that every faulty line is reported.
  while (NextLine(in, line, cut)) {
    ++lineNo;
    TicketRecord ticket{};
    // Faults are cleared on every line, so the loop below stamps only this line's faults with
    // lineNo.
    faults.clear();
    const TicketListReader::Line kind = reader.Read(line, ticket, faults);
    if (cut) faults.push_back({0, "the line is longer than 4096 characters", kMaxLine + 1});
    // Read returns kHeading at most once, because it sets started_ on the first line that is not
    // blank.
    if (kind == TicketListReader::Line::kHeading) headingLine = lineNo;
    // After the first fault nothing more is written or counted, because such an output is
    // abandoned in any case.
    if (kind == TicketListReader::Line::kTicket && faults.empty() && faultCount == 0) {
      // The cap matches the int32_t that TicketCount is set from at the end.
      if (tickets == std::numeric_limits<int32_t>::max()) {
        faults.push_back({0, "a ticket file holds at most 2147483647 tickets", 1});
      } else {
        ++tickets;
        // A write error stops the reading; it is reported after the loop through out.Error().
        if (out.Write(ticket.data(), recordSize) != 0) break;
      }
    }
    for (SourceProblem& f : faults) {
      // Line numbers are clamped because the problem's line field is an int.
      f.line = static_cast<int>(std::min<int64_t>(lineNo, std::numeric_limits<int>::max()));
      if (faultCount++ < kMaxFaultsShown) c.err << FormatProblems(inputShown, {f}, "");
    }
  }
  // A write error is checked before the faults, so its message is the one reported.
  if (out.Error() != 0) {
    out.Abandon();
    return Fail(c, "cannot write " + target.shown + ": " + DosErrorWords(out.Error()));
  }
  if (faultCount > 0) {
    // Abandoning leaves any existing target as it was.
    out.Abandon();
    if (faultCount > kMaxFaultsShown) {
      // With 73 faults, 50 are printed and this line reports "23 more faults".
      c.err << inputShown << ": " << faultCount - kMaxFaultsShown << " more faults\n";
    }
    return Fail(c, target.shown + " not written: " + std::to_string(faultCount) +
                       (faultCount == 1 ? " fault in " : " faults in ") + inputShown);
  }
  // A list holding only blanks, comments or a heading produces no file.
  if (tickets == 0) {
    out.Abandon();
    return Fail(c, target.shown + " not written: " + inputShown + " holds no tickets");
  }

  // The header, with the count now known, over the one written first.
  header.TicketCount.set(static_cast<int32_t>(tickets));
  // The close and reopen come before the second header write, so the header lands over the
  // placeholder instead of after the records.
  out.Close();
  out.Reopen(0);
  out.Write(&header, sizeof header);
  // An error from Commit is reported like any other write failure.
  const int e = out.Commit();
  if (e != 0) return Fail(c, "cannot write " + target.shown + ": " + DosErrorWords(e));

  // With min 5 and max 6 the summary reads "5 to 6 numbers"; when min equals max it reads "6
  // numbers".
  c.out << target.shown << ": " << tickets << (tickets == 1 ? " ticket" : " tickets") << " of "
        << (rules.min_per_ticket < rules.max_per_ticket
                ? std::to_string(rules.min_per_ticket) + " to "
                : "")
        << rules.max_per_ticket << " numbers for " << Cp437ToUtf8(lotto.Title.str()) << " (LottoId "
        << static_cast<int>(lotto.LottoId) << ")";
  if (headingLine > 0) c.out << "; line " << headingLine << " was taken as a column heading";
  c.out << '\n';
  return 0;
}

}  // namespace qnt
