#include "slips/driver_file.h"

#include <cstring>
#include <vector>

#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "platform/record_file.h"
#include "slips/driver_rules.h"

namespace qnt {
namespace {

// A DriverName is a bare file stem: anything else (a path, "..") cannot name a file of "R\".
bool UsableDriverName(std::string_view name) {
  return IsBareDosName(name) && name.find('.') == std::string_view::npos;
}

// Reads QNT.DEF whole; false when it cannot be opened or is shorter than one record.
bool ReadSettingsFile(Platform& p, SuiteDef& out) {
  int h = -1;
  if (p.Open("QNT.def", OpenMode::kRead, h) != 0) return false;
  SuiteDef buf;
  size_t got = 0;
  int e = p.Read(h, &buf, sizeof buf, got);
  int ce = p.Close(h);
  if (e != 0 || ce != 0 || got < sizeof buf) return false;
  out = buf;
  return true;
}

// Shows a refusal in as many message windows as its words need (a window shows at most 72
// characters), so the whole rule is read.
void ShowRefusal(Suite& s, const std::string& text) {
  constexpr size_t kWidth = 72;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at + kWidth;
    if (end >= text.size()) {
      end = text.size();
    } else {
      size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    MessagePrompt(s, text.substr(at, end - at));
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
}

// LoadFirstDriver; `refusedName` is a driver file already refused and reported, passed
// over without a second report.
bool FirstUsableDriver(Suite& s, SlipDriver& driver, std::string_view refusedName) {
  std::vector<DirEntry> found;
  if (s.os.FindAll(KindDir(kKindDriver) + "*." + KindExt(kKindDriver), 0, found) != 0)
    found.clear();
  for (const DirEntry& e : found) {
    if (e.attr & (kAttrDirectory | kAttrVolume)) continue;
    std::string_view stem = DosStem(e.name);
    // A DriverName holds at most 8 characters: a longer name could never be found again.
    if (stem.empty() || stem.size() > s.def.DriverName.capacity()) continue;
    if (!refusedName.empty() && DosNameEquals(e.name, refusedName)) continue;
    std::string path = KindDir(kKindDriver) + e.name;
    SlipDriver candidate;
    if (ReadDriverRecord(s.os, path, candidate) != 0) {
      MessagePrompt(s, "Can not read " + e.name + " file ");
      return false;
    }
    std::string refusal = DriverRefusal(path, candidate);
    if (!refusal.empty()) {
      ShowRefusal(s, refusal);
      continue;
    }
    s.def.DriverName.set(stem);
    driver = candidate;
    return true;
  }
  MessagePrompt(s, "No ROVOZUZaveru Drivers available (R\\????????._R_)");
  return false;
}

}  // namespace

std::string DriverPath(std::string_view driverName) {
  return KindDir(kKindDriver) + std::string(driverName) + "." + KindExt(kKindDriver);
}

int ReadDriverRecord(Platform& p, std::string_view path, SlipDriver& out) {
  int h = -1;
  int e = p.Open(path, OpenMode::kRead, h);
  if (e != 0) return e;
  SlipDriver buf;
  size_t got = 0;
  e = p.Read(h, &buf, sizeof buf, got);
  int ce = p.Close(h);
  if (e == 0 && got < sizeof buf) e = kDosReadPastEnd;
  if (e == 0) e = ce;
  if (e == 0) out = buf;
  return e;
}

std::string DriverRefusal(std::string_view path, const SlipDriver& d) {
  std::string rule = BrokenDriverRule(d);
  if (rule.empty()) return "";
  return "Driver " + std::string(path) + " refused: " + rule;
}

bool LoadSettings(Suite& s, SlipDriver& driver) {
  std::memset(&s.def, 0, sizeof s.def);
  SuiteDef read;
  if (!ReadSettingsFile(s.os, read)) {
    // Without settings the module works with the common unit's start-up values (port LPT1,
    // sound on) rather than with a port number outside 1..3.
    s.def = SuiteDef::StartUp();
    MessagePrompt(s, "QUINTRA.DEF file not found");
    return LoadFirstDriver(s, driver);
  }
  s.def = read;
  std::string name = s.def.DriverName.str();
  if (!UsableDriverName(name)) return LoadFirstDriver(s, driver);
  std::string path = DriverPath(name);
  SlipDriver candidate;
  if (ReadDriverRecord(s.os, path, candidate) != 0) return LoadFirstDriver(s, driver);
  std::string refusal = DriverRefusal(path, candidate);
  if (!refusal.empty()) {
    ShowRefusal(s, refusal);
    return FirstUsableDriver(s, driver, DosFilePart(path));
  }
  driver = candidate;
  return true;
}

bool LoadFirstDriver(Suite& s, SlipDriver& driver) {
  return FirstUsableDriver(s, driver, "");
}

bool LoadDriverFile(Suite& s, SlipDriver& driver, std::string_view fileName) {
  std::string path = KindDir(kKindDriver) + std::string(fileName);
  SlipDriver candidate;
  bool readable = IsBareDosName(fileName) &&
                  DosStem(fileName).size() <= s.def.DriverName.capacity() &&
                  ReadDriverRecord(s.os, path, candidate) == 0;
  if (!readable) {
    MessagePrompt(s, "Problem while loading a new driver " + path);
    return false;
  }
  std::string refusal = DriverRefusal(path, candidate);
  if (!refusal.empty()) {
    ShowRefusal(s, refusal);
    return false;
  }
  driver = candidate;
  return true;
}

bool DriverModified(Suite& s, const SlipDriver& driver) {
  std::string name = s.def.DriverName.str();
  SlipDriver onDisk;
  if (!UsableDriverName(name) || ReadDriverRecord(s.os, DriverPath(name), onDisk) != 0) {
    MessagePrompt(s, " Problem while loading " + name + "." + KindExt(kKindDriver) + ", aborting");
    return false;
  }
  return !SameBytes(onDisk, driver);
}

bool SaveDriver(Suite& s, const SlipDriver& driver) {
  std::string name = s.def.DriverName.str();
  if (MessagePrompt(s, " Driver " + name + " was modified, save changes  Y/n ") == 'N')
    return false;
  int e = UsableDriverName(name) ? ReplaceFile(s.os, DriverPath(name), &driver, sizeof driver)
                                 : kDosPathNotFound;
  if (e != 0) {
    MessagePrompt(s, " Problem while saving " + name + "." + KindExt(kKindDriver) + ", aborting");
    return false;
  }
  return true;
}

}  // namespace qnt
