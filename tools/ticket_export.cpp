// qntticket export and show: a ticket file read from its start in blocks, written as a list
// of numbers (one ticket a line) or described by its header.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "common/date_text.h"
#include "platform/day_number.h"
#include "platform/dos_error.h"
#include "platform/replacing_file.h"
#include "tools/ticket_list.h"
#include "tools/ticket_tool_files.h"
#include "tools/utf8_text.h"

namespace qnt {
namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr uint16_t kLastDay = 65378;  // 31 December 2078

int Fail(TicketToolContext& c, const std::string& why) {
  c.err << kTicketToolName << ": " << why << '\n';
  return 1;
}

// Finds and opens the ticket file NAME for reading. Null after telling why it cannot be.
std::unique_ptr<TicketFileReader> OpenTicketFile(TicketToolContext& c, std::string_view name,
                                                 ToolFile& file) {
  std::string error;
  if (!TicketFileOf(c, name, file, error)) return Fail(c, error), nullptr;
  bool folder = false;
  if (!ToolFileExists(file, &folder)) return Fail(c, "no ticket file " + file.shown), nullptr;
  if (folder) return Fail(c, file.shown + " is a folder"), nullptr;
  auto reader = std::make_unique<TicketFileReader>(*file.os);
  if (int e = reader->Open(file.path); e != 0) {
    Fail(c, "cannot read " + file.shown + ": " +
                (e == kDosReadPastEnd ? "shorter than the 120-byte header of a ticket file"
                                      : DosErrorWords(e)));
    return nullptr;
  }
  return reader;
}

// Where the list goes: standard output, a file other than a regular one (a device or a pipe
// the user named) as it is, or a regular file through the saver.
class ListSink {
 public:
  ListSink(TicketToolContext& c, std::string_view output) : c_(c), output_(output) {}

  // False after telling why the output cannot be written.
  bool Open() {
    if (output_.empty() || output_ == "-") {
      stream_ = &c_.out;
      return true;
    }
    std::error_code ec;
    const auto st = std::filesystem::status(output_, ec);
    if (std::filesystem::is_directory(st)) return Fail(c_, output_ + " is a folder"), false;
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
      plain_.open(output_, std::ios::binary | std::ios::trunc);
      if (!plain_) return Fail(c_, "cannot write " + output_), false;
      stream_ = &plain_;
      return true;
    }
    file_.emplace(c_.files, output_);
    if (int e = file_->Create(); e != 0) {
      return Fail(c_, "cannot write " + output_ + ": " + DosErrorWords(e)), false;
    }
    return true;
  }

  // Takes the text out of `text` when it has grown to a block (or always, with `all`).
  void Put(std::string& text, bool all = false) {
    if (text.size() < kBlock && !all) return;
    if (stream_) {
      stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    } else {
      file_->Write(text.data(), text.size());
    }
    text.clear();
  }

  // Ends the output; false after telling why it failed (a file keeps its old bytes).
  bool Finish() {
    if (stream_) {
      stream_->flush();
      if (stream_->good()) return true;
      return Fail(c_, "cannot write " + (output_.empty() || output_ == "-"
                                             ? std::string("the standard output")
                                             : output_)),
             false;
    }
    const int e = file_->Commit();
    if (e != 0) return Fail(c_, "cannot write " + output_ + ": " + DosErrorWords(e)), false;
    return true;
  }

 private:
  TicketToolContext& c_;
  std::string output_;
  std::ostream* stream_ = nullptr;
  std::ofstream plain_;
  std::optional<ReplacingFile> file_;
};

}  // namespace

int ExportTicketFile(TicketToolContext& c, std::string_view name, std::string_view output) {
  ToolFile file;
  const std::unique_ptr<TicketFileReader> reader = OpenTicketFile(c, name, file);
  if (!reader) return 1;
  TicketFileReader& r = *reader;
  const TicketHeader& h = r.Header();
  if (h.PerTicket < 1 || h.PerTicket > 12) {
    return Fail(c, file.shown + " holds " + std::to_string(h.PerTicket) +
                       " numbers a ticket; a ticket file holds 1 to 12");
  }

  ListSink sink(c, output);
  if (!sink.Open()) return 1;
  std::string text = "# " + Cp437ToUtf8(h.Title.str()) + " (LottoId " + std::to_string(h.LottoId) +
                     ", " + std::to_string(h.PerTicket) + " numbers per ticket)\n";
  text.reserve(kBlock + 64);
  int64_t empty = 0;
  int64_t seq = 0;
  TicketRecord t;
  while (r.Next(t)) {
    ++seq;
    bool any = false;
    for (uint8_t b : t) any = any || b != 0;
    if (any) {
      AppendTicketListLine(text, t);
    } else {
      // A line of no numbers would be skipped when the list is read back.
      ++empty;
      text += "# ticket " + std::to_string(seq) + " holds no numbers\n";
    }
    sink.Put(text);
  }
  if (r.Error() != 0) return Fail(c, "cannot read " + file.shown + ": " + DosErrorWords(r.Error()));
  sink.Put(text, true);
  if (!sink.Finish()) return 1;

  if (r.Records() != h.TicketCount.get()) {
    c.err << kTicketToolName << ": warning: " << file.shown << " announces " << h.TicketCount.get()
          << " tickets but holds " << r.Records() << '\n';
  }
  if (empty > 0) {
    c.err << kTicketToolName << ": warning: " << empty
          << (empty == 1 ? " ticket holds" : " tickets hold")
          << " no numbers; written as comment lines\n";
  }
  return 0;
}

int ShowTicketFile(TicketToolContext& c, std::string_view name) {
  ToolFile file;
  const std::unique_ptr<TicketFileReader> reader = OpenTicketFile(c, name, file);
  if (!reader) return 1;
  TicketFileReader& r = *reader;

  ToolPrompter prompter(c.err);
  Suite s(c.suite, &prompter);
  LoadSuiteDef(s);  // the suite's date format, when there is a suite
  auto date = [&](uint16_t day) -> std::string {
    if (day == kNoDate) return "none";
    std::string text = DateText(s, day);
    if (day > kLastDay) text += " (after 2078: not a date of the suite)";
    return text;
  };
  const TicketHeader& h = r.Header();
  std::ostream& o = c.out;
  o << "file: " << file.shown << '\n'
    << "title: " << Cp437ToUtf8(h.Title.str()) << '\n'
    << "notes: " << Cp437ToUtf8(h.Notes.str()) << '\n'
    << "lotto ID: " << static_cast<int>(h.LottoId) << '\n'
    << "numbers per ticket: " << static_cast<int>(h.PerTicket) << '\n'
    << "top number: " << static_cast<int>(h.TopNumber) << '\n'
    << "start date: " << date(h.StartDate.get()) << '\n'
    << "end date: " << date(h.EndDate.get()) << '\n'
    << "automatic checking: " << (h.AutoCheck ? "on" : "off") << '\n'
    << "ticket count: " << h.TicketCount.get() << '\n'
    << "records in file: " << r.Records() << '\n';
  if (h.PerTicket < 1 || h.PerTicket > 12) {
    o << "warning: numbers per ticket must be 1 to 12; the records were counted as "
      << TicketRecordSize(h.PerTicket) << " bytes each\n";
  }
  if (r.Records() != h.TicketCount.get()) {
    o << "warning: the ticket count is " << h.TicketCount.get() << " but the file holds "
      << r.Records() << (r.Records() == 1 ? " record" : " records") << '\n';
  }
  if (r.TrailingBytes() > 0) {
    o << "warning: the last " << r.TrailingBytes()
      << (r.TrailingBytes() == 1 ? " byte is" : " bytes are") << " not a whole record\n";
  }
  return 0;
}

}  // namespace qnt
