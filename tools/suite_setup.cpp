/*
 * Holds both lists of set-up steps and the work of each. The template steps build QNT.DEF, sample
 * lotto, ticket and report files, help, drivers and driver texts into a folder. The suite steps
 * make the data directories, copy such a folder's files in and install QNT05.EXE. Every step
 * shares one SetupContext; PutFile and MakeDir skip what exists unless overwrite is set and record
 * what they make in written. RunSteps stops at the first failing step.
 */
#include "tools/suite_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/suite.h"
#include "common/suite_def.h"
#include "platform/build_info.h"
#include "platform/day_number.h"
#include "platform/dos_name.h"
#include "platform/host_platform.h"
#include "platform/record_file.h"
#include "tickets/ticket_file.h"
#include "tools/group_form.h"
#include "tools/help_setup.h"
#include "tools/slip_samples.h"
#include "tools/suite_module.h"

namespace qnt {
namespace {

std::string Failure(std::string_view what, std::string_view path, int dosError) {
  return std::string(what) + " " + std::string(path) + " (DOS error " + std::to_string(dosError) +
         ")";
}

// Sample numbers that are the same on every run: `count` distinct numbers of 1..top in
// ascending order.
class SampleNumbers {
 public:
  explicit SampleNumbers(uint32_t seed) : seed_(seed) {}
  std::vector<uint8_t> Pick(int count, int top) {
    std::vector<uint8_t> out;
    while (static_cast<int>(out.size()) < count) {
      seed_ = seed_ * 1103515245u + 12345u;
      // Each call advances the seed by one multiply-and-add and keeps bits 16 and up; modulo top
      // plus one gives 1..top, and a number already picked costs another step.
      uint8_t n = static_cast<uint8_t>(1 + (seed_ >> 16) % static_cast<uint32_t>(top));
      if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // One more number of 1..top that is not among `drawn`.
  uint8_t Bonus(const std::vector<uint8_t>& drawn, int top) {
    // Every rejected draw still advances the seed, which WriteReport has to replay step for step.
    for (;;) {
      std::vector<uint8_t> one = Pick(1, top);
      if (std::find(drawn.begin(), drawn.end(), one[0]) == drawn.end()) return one[0];
    }
  }

 private:
  uint32_t seed_;
};

// The draws of sample lotto `id` come from this seed.
uint32_t LottoSeed(uint8_t id) {
  // Each lotto id has its own fixed seed; WriteReport uses LottoSeed(1) to replay the first file's
  // draws.
  return id * 7919u;
}

bool WriteSettings(SetupContext& c) {
  SuiteDef d = SuiteDef::StartUp();
  const ColorSet colors = SuiteColors();
  std::memcpy(d.Colors, colors.bytes, sizeof d.Colors);
  const DialogColorSet dialog = SuiteDialogColors();
  std::memcpy(d.DialogColors, dialog.bytes, sizeof d.DialogColors);
  d.LottoFile.set(kSampleLotto);
  // The 6/49 grid slip is the current driver of a new suite, so the printing module starts
  // with it and has nothing to save when the user leaves it unchanged.
  d.DriverName.set("L649GRID");
  d.ReportPageLines = 60;
  return c.PutFile("QNT.DEF", &d, sizeof d);
}

bool MakeDirectories(SetupContext& c) {
  // The kinds from kKindLotto through kKindDriver are taken as consecutive values, one data
  // directory each.
  for (int kind = kKindLotto; kind <= kKindDriver; ++kind) {
    std::string dir = KindDir(kind);
    // KindDir gives "L\" and the like; dropping the backslash names the directory itself.
    dir.pop_back();  // the trailing backslash
    if (!c.MakeDir(dir)) return false;
  }
  return true;
}

struct SampleLotto {
  const char* file;
  const char* title;
  int top;
  int per_ticket;
  uint8_t id;
  uint8_t draw_format;  // 0: 10-byte draw records, 1: 24-byte
  uint8_t draw_days;    // bit 1 Sunday .. bit 7 Saturday
  uint16_t first_draw;
};

// A lotto file: its header and a few weekly draws (the winning numbers, a bonus number and
// the draw date in the last word of each record).
std::string LottoFileBytes(const SampleLotto& l) {
  LottoHeader h = LottoHeader::BuiltIn();
  std::memset(&h, 0, sizeof h);
  h.Title.set(l.title);
  h.TopNumber.set(static_cast<uint16_t>(l.top));
  h.Unused38.set(static_cast<uint16_t>(l.per_ticket));
  h.MaxPerTicket.set(static_cast<uint16_t>(l.per_ticket));
  h.Unused42 = 1;
  h.DrawFormat = l.draw_format;
  h.DrawDays = l.draw_days;
  h.MinPerTicket = static_cast<uint8_t>(l.per_ticket);
  h.LottoId = l.id;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  // The record size is read from the finished header, after DrawFormat is set.
  const size_t recordSize = h.DrawRecordSize();
  SampleNumbers numbers(LottoSeed(l.id));
  for (int draw = 0; draw < 8; ++draw) {
    std::string rec(recordSize, '\0');
    std::vector<uint8_t> won = numbers.Pick(l.per_ticket, l.top);
    won.push_back(numbers.Bonus(won, l.top));
    // The per_ticket winning numbers and then the bonus fill the first bytes; zeros follow up to
    // the date.
    std::copy(won.begin(), won.end(), rec.begin());
    // Draws are a week apart, so draw 3 is first_draw + 21; the day number goes low byte first
    // into the record's last two bytes.
    const uint16_t date = static_cast<uint16_t>(l.first_draw + 7 * draw);
    rec[recordSize - 2] = static_cast<char>(date & 0xFF);
    rec[recordSize - 1] = static_cast<char>(date >> 8);
    bytes += rec;
  }
  return bytes;
}

bool WriteLottoFiles(SetupContext& c) {
  const SampleLotto lottos[] = {
      {kSampleLotto, "Lotto 6/49", 49, 6, 1, 0, 1 << 4 | 1 << 7, DayNumber(2024, 1, 6)},
      {kSecondLotto, "Lotto 7/39", 39, 7, 2, 1, 1 << 3, DayNumber(2024, 1, 2)},
  };
  for (const SampleLotto& l : lottos)
    if (!c.PutFile(KindDir(kKindLotto) + l.file, LottoFileBytes(l))) return false;
  return true;
}

struct SampleTickets {
  const char* file;
  const char* title;
  const char* notes;
  int per_ticket;
  int top;
  uint8_t id;
  int count;
  bool auto_check;
};

std::string TicketFileBytes(const SampleTickets& t) {
  TicketHeader h;
  std::memset(&h, 0, sizeof h);
  h.PerTicket = static_cast<uint8_t>(t.per_ticket);
  h.TopNumber = static_cast<uint8_t>(t.top);
  h.LottoId = t.id;
  // Only automatically checked tickets get a date range; the others take kNoDate at both ends.
  h.StartDate.set(t.auto_check ? DayNumber(2024, 3, 20) : kNoDate);
  h.EndDate.set(t.auto_check ? DayNumber(2024, 3, 23) : kNoDate);
  h.AutoCheck = t.auto_check ? 1 : 0;
  h.Title.set(t.title);
  h.Notes.set(t.notes);
  h.TicketCount.set(t.count);
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  // The seed depends on count and per_ticket, so each sample file has its own fixed sequence; for
  // WEEK12 it is 12 * 104729 + 6 = 1256754.
  SampleNumbers numbers(static_cast<uint32_t>(t.count * 104729 + t.per_ticket));
  for (int i = 0; i < t.count; ++i) {
    std::string rec(TicketRecordSize(t.per_ticket), '\0');
    std::vector<uint8_t> ticket = numbers.Pick(t.per_ticket, t.top);
    std::copy(ticket.begin(), ticket.end(), rec.begin());
    bytes += rec;
  }
  return bytes;
}

bool WriteTicketFiles(SetupContext& c) {
  const SampleTickets files[] = {
      {"WEEK12._T_", "Week 12 tickets", "Sample tickets of the suite set-up, checked automatically",
       6, 49, 1, 12, true},
      {"PICK7._T_", "Sevens", "Sample tickets of seven numbers", 7, 39, 2, 5, false},
  };
  for (const SampleTickets& t : files)
    if (!c.PutFile(KindDir(kKindTicket) + t.file, TicketFileBytes(t))) return false;
  return true;
}

// A short report of the kind the suite's modules leave behind: how often each number of
// the sample 6/49 lotto was drawn.
bool WriteReport(SetupContext& c) {
  const std::string crlf = "\r\n";
  std::string text = "                                   Lotto 6/49" + crlf +
                     " Hot/Cold report                 Filename: " + kSampleLotto + crlf +
                     std::string(80, '-') + crlf;
  // Indexed by the number itself, 1..49; index 0 stays unused.
  int counts[50] = {};
  SampleNumbers numbers(LottoSeed(1));  // the draws of the 6/49 lotto file
  // Pick(6, 49) and Bonus must be called in the same order and number as LottoFileBytes does for
  // id 1, or the seed drifts and the counts no longer match the file.
  for (int draw = 0; draw < 8; ++draw) {
    std::vector<uint8_t> won = numbers.Pick(6, 49);
    numbers.Bonus(won, 49);  // drawn as in the lotto file, not counted
    for (uint8_t n : won) ++counts[n];
  }
  std::string line;
  for (int n = 1; n <= 49; ++n) {
    char cell[20];
    // "time " with a space for a count of one keeps the cell as wide as "times".
    std::snprintf(cell, sizeof cell, "  %2d: %d time%s", n, counts[n], counts[n] == 1 ? " " : "s");
    line += cell;
    // Padding to 16 characters per cell puts five cells in 80 columns: after number 7, the second
    // of its row, the line is 32 long.
    line.resize(static_cast<size_t>(16 * ((n - 1) % 5 + 1)), ' ');
    // Number 49 closes a short last row of four cells, 46 to 49.
    if (n % 5 == 0 || n == 49) {
      text += line + crlf;
      line.clear();
    }
  }
  text += crlf + " Report made by the suite set-up." + crlf;
  return c.PutFile("QUINTRA.REP", text);
}

bool ReadHostFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set badbit, so only a real read error fails.
  return !in.bad();
}

// The template's files go to the same places in the suite: its top-level files, and the
// files of its data directories (L, T, X, R); nothing else of it (the driver texts) is a
// suite file.
bool CopySuiteFiles(SetupContext& c) {
  namespace fs = std::filesystem;
  const fs::path from = c.data_dir;
  std::error_code ec;
  // QNT.DEF in the folder is taken as the sign that it holds a suite template.
  if (!fs::is_regular_file(from / "QNT.DEF", ec)) {
    c.error = "the suite's files are not in " + from.string() +
              " (they are installed with the programs, in " + std::string(DataDirFromPrograms()) +
              " from their folder)";
    return false;
  }
  std::vector<std::pair<std::string, fs::path>> files;  // DOS path, host path
  // Listing errors land in the shared ec, which is looked at once after both passes; a folder that
  // cannot be listed yields no entries.
  auto add = [&](const fs::path& dir, const std::string& dosDir) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file(ec))
        files.emplace_back(dosDir + e.path().filename().string(), e.path());
  };
  add(from, "");
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    if (!e.is_directory(ec)) continue;
    for (int kind = kKindLotto; kind <= kKindDriver; ++kind) {
      const std::string dir = KindDir(kind);  // "L\"
      // A subfolder is copied only when its name matches a kind's directory under DosNameEquals,
      // and then into that kind's DOS directory, so the driver texts' folder is left out.
      if (DosNameEquals(e.path().filename().string(), dir.substr(0, dir.size() - 1)))
        add(e.path(), dir);
    }
  }
  if (ec) {
    c.error = "cannot read " + from.string() + ": " + ec.message();
    return false;
  }
  // Sorting by DOS path fixes the copy order, and with it the order of written, whatever order the
  // host lists the files in.
  std::sort(files.begin(), files.end());
  for (const auto& [dosPath, hostPath] : files) {
    std::string bytes;
    if (!ReadHostFile(hostPath, bytes)) {
      c.error = "cannot read " + hostPath.string();
      return false;
    }
    if (!c.PutFile(dosPath, bytes)) return false;
  }
  return true;
}

bool WriteDriverTexts(SetupContext& c) {
  // The texts go into the template's drivers folder, which CopySuiteFiles does not match.
  if (!c.MakeDir(kTemplateDriverTexts)) return false;
  for (const DriverSource& s : SuiteDriverSources())
    if (!c.PutFile(std::string(kTemplateDriverTexts) + "\\" + s.name + ".drv", s.text))
      return false;
  return true;
}

// Runs `steps`; false at the first failing step, with its
// name and reason in `error`.
bool RunSteps(const std::vector<SetupStep>& steps, SetupContext& c, std::string& error) {
  for (const SetupStep& step : steps) {
    if (!step.run(c)) {
      error = step.name + ": " + c.error;
      return false;
    }
  }
  return true;
}

bool MakeDirectory(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories sets no error when the directory already exists; is_directory confirms the
  // result either way.
  if (ec || !std::filesystem::is_directory(dir)) {
    error = "cannot make the directory " + dir + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

}  // namespace

bool SetupContext::PutFile(std::string_view path, const void* data, size_t size) {
  uint8_t attr = 0;
  // GetAttr returning 0 means the path exists: a directory there is always an error, while a file
  // is kept, with success and no entry in written, unless overwrite is set.
  if (os.GetAttr(path, attr) == 0) {
    if (attr & kAttrDirectory) {
      error = std::string(path) + " is a directory";
      return false;
    }
    if (!overwrite) return true;
  }
  if (int e = ReplaceFile(os, path, data, size); e != 0) {
    error = Failure("cannot write", path, e);
    return false;
  }
  written.emplace_back(path);
  return true;
}

bool SetupContext::MakeDir(std::string_view path) {
  uint8_t attr = 0;
  if (os.GetAttr(path, attr) == 0) {
    // An existing directory counts as done and is not listed in written.
    if (attr & kAttrDirectory) return true;
    error = std::string(path) + " exists and is not a directory";
    return false;
  }
  if (int e = os.MakeDir(path); e != 0) {
    error = Failure("cannot make the directory", path, e);
    return false;
  }
  written.emplace_back(path);
  return true;
}

ColorSet SuiteColors() {
  return ColorSet::Default();
}

DialogColorSet SuiteDialogColors() {
  return DialogColorSet::Default();
}

std::vector<SetupStep> SuiteSetupSteps() {
  return {
      {"data directories", MakeDirectories},
      {"suite files", CopySuiteFiles},
      {"module program", InstallModuleProgram},
  };
}

std::vector<SetupStep> SuiteTemplateSteps() {
  return {
      {"settings", WriteSettings},
      {"data directories", MakeDirectories},
      {"lotto files", WriteLottoFiles},
      {"ticket files", WriteTicketFiles},
      {"report file", WriteReport},
      {"group form", WriteGroupForm},
      {"help file", WriteSuiteHelp},
      {"printer drivers", WriteSampleDrivers},
      {"ticket files for the bet slips", WriteSlipTicketFiles},
      {"driver texts", WriteDriverTexts},
      // Further files of a new suite go here.
  };
}

bool MakeSuite(const std::string& dir, std::string& error, const SetupOptions& options,
               std::vector<std::string>* written) {
  if (!MakeDirectory(dir, error)) return false;
  HostPlatform os(dir);
  // Fields in declaration order: os, overwrite, written, error, module_program and data_dir, which
  // falls back to the installed template folder.
  SetupContext c{os,
                 options.overwrite,
                 {},
                 {},
                 options.module_program,
                 options.data_dir.empty() ? InstalledDataDir(os) : options.data_dir};
  const bool ok = RunSteps(SuiteSetupSteps(), c, error);
  // written is handed back even when a step failed, listing what was made before it.
  if (written) *written = std::move(c.written);
  return ok;
}

bool MakeSuiteTemplate(const std::string& dir, std::string& error) {
  if (!MakeDirectory(dir, error)) return false;
  HostPlatform os(dir);
  // overwrite is on; module_program and data_dir stay empty.
  SetupContext c{os, true, {}, {}};
  return RunSteps(SuiteTemplateSteps(), c, error);
}

}  // namespace qnt
