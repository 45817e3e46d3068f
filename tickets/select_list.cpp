#include "tickets/select_list.h"

#include <algorithm>
#include <new>

#include "kit/pick_list.h"
#include "kit/text/pad.h"
#include "platform/record_file.h"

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
  const std::string mask = MaskOf(dir, ext);
  std::vector<DirEntry> found;
  s.os.FindAll(mask, kAttrAny, found);
  if (found.empty()) {
    MessagePrompt(s, " Sorry, no " + mask + " files found ");
    return 0;
  }
  return static_cast<int>(found.size());
}

int BuildFileList(Suite& s, std::string_view dir, std::string_view ext, int wanted, int highest,
                  std::vector<FileListEntry>& table) {
  table.clear();
  std::vector<DirEntry> found;
  s.os.FindAll(MaskOf(dir, ext), kAttrAny, found);
  table.reserve(found.size());
  for (const DirEntry& e : found) {
    if (e.attr & (kAttrDirectory | kAttrVolume)) continue;
    TicketHeader h;
    // A file without a whole header is left out; its failure is not reported here.
    const bool read = ReadFirstRecord(s.os, JoinDos(dir, e.name), &h, sizeof h);
    s.os.TakeIoResult();
    if (!read || FileListHides(h, s.lotto, wanted, highest)) continue;
    table.push_back(FileListEntry{FileListLine(h, e.name, s.lotto), e.name});
  }
  std::stable_sort(table.begin(), table.end(), [](const FileListEntry& a, const FileListEntry& b) {
    return CaseBlindLess(a.text, b.text);
  });
  return static_cast<int>(table.size());
}

bool SelectDataFile(Suite& s, Console& con, const HelpProc& help, std::string& name, int kind,
                    int wanted, int highest) {
  const std::string dir = KindDir(kind), ext = KindExt(kind);
  if (CountDataFiles(s, dir, ext) == 0) return false;
  std::vector<FileListEntry> table;
  int k = 0;
  try {
    k = BuildFileList(s, dir, ext, wanted, highest, table);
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
