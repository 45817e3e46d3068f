#include "tickets/select_list.h"

#include <algorithm>
#include <new>

#include "kit/pick_list.h"
#include "kit/text/pad.h"

namespace qnt {
namespace {

constexpr char kBar = '\xB3';

std::string MaskOf(std::string_view dir, std::string_view ext) {
  std::string mask(dir);
  if (!mask.empty() && mask.back() != '\\') mask += '\\';
  return mask + "*." + std::string(ext);
}

// Lines compared as the list orders them: lower-case letters as upper case.
bool CaseBlindLess(const std::string& a, const std::string& b) {
  auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return up(static_cast<unsigned char>(x)) < up(static_cast<unsigned char>(y));
  });
}

// The folder of one selection, read once: the names that match, as they stand on disk,
// and the open folder that opens them by those names.
struct DataDir {
  explicit DataDir(Platform& p) : os(p) {}
  ~DataDir() {
    if (handle >= 0) os.Close(handle);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  Platform& os;
  int handle = -1;
  std::vector<std::string> names;
};

// A missing folder reads as one without files.
void ReadDataDir(DataDir& d, std::string_view dir, std::string_view ext) {
  if (d.os.OpenDir(dir, d.handle) != 0) {
    d.handle = -1;
    return;
  }
  if (d.os.ListDir(d.handle, "*." + std::string(ext), d.names) != 0) d.names.clear();
}

void SayNoFiles(Suite& s, std::string_view dir, std::string_view ext) {
  MessagePrompt(s, " Sorry, no " + MaskOf(dir, ext) + " files found ");
}

// The header of each file of `d`: one open (which refuses folders and other non-files)
// and one read a file, by the name found, so the folder is not searched again.
int BuildFrom(Suite& s, const DataDir& d, int wanted, int highest,
              std::vector<FileListEntry>& table) {
  table.clear();
  table.reserve(d.names.size());
  for (const std::string& name : d.names) {
    // The chosen name is opened through a DOS path, where "\\" parts a path: a name that
    // holds one would lead to another file, so it is not offered.
    if (name.find('\\') != std::string::npos) continue;
    int h = -1;
    if (s.os.OpenInDir(d.handle, name, OpenMode::kRead, h) != 0) continue;
    TicketHeader header;
    size_t got = 0;
    const int e = s.os.Read(h, &header, sizeof header, got);
    s.os.Close(h);
    // A file without a whole header is left out; its failure is not reported here.
    if (e != 0 || got < sizeof header || FileListHides(header, s.lotto, wanted, highest)) continue;
    table.push_back(FileListEntry{FileListLine(header, name, s.lotto), name});
  }
  std::stable_sort(table.begin(), table.end(), [](const FileListEntry& a, const FileListEntry& b) {
    return CaseBlindLess(a.text, b.text);
  });
  return static_cast<int>(table.size());
}

}  // namespace

std::string FileListLine(const TicketHeader& header, std::string_view fileName,
                         const LottoHeader& current) {
  std::string title = header.Title.str();
  size_t lead = 0;
  while (lead < title.size() && (static_cast<unsigned char>(title[lead]) <= ' ' ||
                                 static_cast<unsigned char>(title[lead]) == 127))
    ++lead;
  title.erase(0, lead);
  const bool autoMark = header.AutoCheck != 0 && header.LottoId == current.LottoId;
  std::string line = PadRight(title, 20);
  line += ' ';
  line += kBar;
  // A count of more than 7 digits is kept whole.
  const std::string count = std::to_string(header.TicketCount.get());
  line += CentreIn(count, std::max<size_t>(7, count.size()));
  line += kBar;
  line += ' ';
  line += autoMark ? 'X' : '-';
  line += ' ';
  line += kBar;
  line += PadLeft(std::string(fileName), 16);
  return line;
}

bool FileListHides(const TicketHeader& header, const LottoHeader& current, int wanted,
                   int highest) {
  const bool fixedSize = current.MinPerTicket == current.MaxPerTicket.get();
  if (fixedSize && header.PerTicket != wanted) return true;
  return header.TopNumber > highest;
}

int CountDataFiles(Suite& s, std::string_view dir, std::string_view ext) {
  DataDir d(s.os);
  ReadDataDir(d, dir, ext);
  if (d.names.empty()) SayNoFiles(s, dir, ext);
  return static_cast<int>(d.names.size());
}

int BuildFileList(Suite& s, std::string_view dir, std::string_view ext, int wanted, int highest,
                  std::vector<FileListEntry>& table) {
  DataDir d(s.os);
  ReadDataDir(d, dir, ext);
  return BuildFrom(s, d, wanted, highest, table);
}

bool SelectDataFile(Suite& s, Console& con, const HelpProc& help, std::string& name, int kind,
                    int wanted, int highest) {
  const std::string dir = KindDir(kind), ext = KindExt(kind);
  // One pass over the folder serves both the count and the list.
  DataDir d(s.os);
  std::vector<FileListEntry> table;
  int k = 0;
  try {
    ReadDataDir(d, dir, ext);
    if (d.names.empty()) {
      SayNoFiles(s, dir, ext);
      return false;
    }
    k = BuildFrom(s, d, wanted, highest, table);
  } catch (const std::bad_alloc&) {
    // No memory for the table: nothing to choose from, as when no file is found.
    return false;
  }
  if (k == 0) {
    MessagePrompt(s, "No files/No suitable files available");
    return false;
  }

  PickList list(con, kSelectListBox, ColorSet::FromBytes(s.def.Colors), kSelectListItemWidth, k,
                [&table](int i) {
                  return CentreIn(table[static_cast<size_t>(i - 1)].text, kSelectListItemWidth);
                });
  if (int e = NumberOf(list.InitError()); e != 0) {
    MessagePrompt(s, " Failed to init. LottoList " + std::to_string(e));
    return false;
  }
  list.SetHelpProc(help);
  list.SetHelpTopic(kSelectListHelpTopic);
  list.SetMouse(con.HasMouse());
  list.SetVScrollBar(con.HasMouse());
  list.AddHeader(std::string(kSelectListTitle) + "(" + std::to_string(k) + " files) ",
                 kHeaderTopCenter);
  list.AddHeader(kSelectListColumns, kHeaderBottomCenter);
  list.Process();

  bool chosen = false;
  switch (list.LastCommand()) {
    case kCmdSelect:
    case kCmdMouseSelect:
      // The entry's own name: for every 8.3 name it is the 12 characters from position 42
      // of the line with the leading blanks removed; a longer host name is kept whole.
      if (list.Choice() >= 1 && list.Choice() <= k) {
        name = table[static_cast<size_t>(list.Choice() - 1)].name;
        chosen = true;
      }
      break;
    case kCmdError:
      MessagePrompt(s, "No file available for this Lotto");
      break;
    default:
      break;
  }
  list.Erase();
  return chosen;
}

}  // namespace qnt
