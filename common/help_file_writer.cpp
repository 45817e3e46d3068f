/*
 * Builds an in-memory help-file image from a book of topics, in the layout HelpFile reads.
 * WriteHelpFile first checks the topics and the index. It then picks the 15 most frequent bytes as
 * the packing table, stores the names inverted, and packs each text with PackTopic, sizing the
 * shared topic buffer to the largest need. Finally it lays out the header and tables, then appends
 * the packed texts in topic order. On failure it leaves a message in `error` and returns false.
 */
#include "common/help_file_writer.h"

#include <algorithm>
#include <array>
#include <map>

namespace qnt {
namespace {

void PutWord(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// Characters a line shows: everything but the markup bytes (and a cross-reference's
// target number).
int WidestLine(std::string_view t) {
  // Counts the visible characters between line and page breaks; emphasis bytes, cross-reference
  // bounds and end bytes take no width.
  int widest = 0, cur = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(t[i]);
    if (b == kHelpLine || b == kHelpPage) {
      cur = 0;
    } else if (b == kHelpXref) {
      // Skips the two target-number bytes; the loop's increment skips the marker itself.
      i += 2;
    } else if (b != kHelpEmph1 && b != kHelpEmph2 && b != kHelpEmph3 && b != kHelpXrefText &&
               b != kHelpEnd) {
      widest = std::max(widest, ++cur);
    }
  }
  return widest;
}

}  // namespace

PackedTopic PackTopic(std::string_view text, const uint8_t table[16]) {
  std::array<int, 256> slot;
  slot.fill(-1);
  // Filling from 14 down makes the lowest index of a repeated byte win. table[15] is never used,
  // because code 15 is the escape.
  for (int i = 14; i >= 0; --i) slot[table[i]] = i;  // the first place of a byte wins
  std::vector<uint8_t> codes;
  // After each output byte: the number of codes read so far.
  std::vector<size_t> readAfter;
  for (char ch : text) {
    uint8_t b = static_cast<uint8_t>(ch);
    if (slot[b] >= 0) {
      codes.push_back(static_cast<uint8_t>(slot[b]));
    } else {
      codes.push_back(15);
      codes.push_back(b & 15);
      codes.push_back(b >> 4);
    }
    readAfter.push_back(codes.size());
  }
  // An odd number of codes gets a padding code 0 so that every packed byte holds two; the unpacker
  // decodes it as one more output byte.
  if (codes.size() % 2) {
    codes.push_back(0);  // the padding code: one more byte behind the end byte
    readAfter.push_back(codes.size());
  }
  PackedTopic p;
  for (size_t i = 0; i < codes.size(); i += 2)
    p.bytes += static_cast<char>(codes[i] | codes[i + 1] << 4);
  p.unpacked = readAfter.size();
  // Output byte k is written once (readAfter[k] + 1) / 2 packed bytes have been read; it must
  // lie before the first unread one: k < size - packed + read.
  size_t len = p.bytes.size();
  size_t need = len;
  for (size_t k = 0; k < readAfter.size(); ++k) {
    size_t read = (readAfter[k] + 1) / 2;
    // need starts at len so the packed bytes themselves fit. Example: two table bytes pack into
    // one byte; for k = 1, read is 1 and need becomes 1 + 1 - 1 + 1 = 2.
    need = std::max(need, k + len - read + 1);
  }
  p.buffer_needed = need;
  return p;
}

bool WriteHelpFile(const HelpBook& book, std::string& image, std::string& error) {
  image.clear();
  std::map<int, const HelpTopic*> topics;
  for (const HelpTopic& t : book.topics) {
    if (t.number < 1 || t.number > 65535) {
      error = "topic number " + std::to_string(t.number) + " is not in 1..65535";
      return false;
    }
    if (!topics.emplace(t.number, &t).second) {
      error = "topic " + std::to_string(t.number) + " is defined twice";
      return false;
    }
    // The end byte may not stand inside a text, nor be taken as the topic number of a
    // cross-reference cut off by the end.
    for (size_t i = 0; i < t.text.size(); ++i) {
      if (t.text[i] == kHelpXref) {
        // Both target bytes must follow the marker; they are then skipped, so a 0 among them is
        // allowed.
        if (i + 2 >= t.text.size()) {
          error = "topic " + std::to_string(t.number) + " ends inside a cross-reference";
          return false;
        }
        i += 2;
      } else if (t.text[i] == kHelpEnd) {
        error = "topic " + std::to_string(t.number) + " holds the end byte 0 inside its text";
        return false;
      }
    }
    // The stored length has only seven bits.
    if (t.name && t.name->size() > 127) {
      error = "the name of topic " + std::to_string(t.number) + " is longer than 127 characters";
      return false;
    }
  }
  for (int n : book.index) {
    auto it = topics.find(n);
    if (it == topics.end() || !it->second->name) {
      error = "index entry " + std::to_string(n) + " names no topic with a name";
      return false;
    }
  }
  if (book.index.size() > 65535) {
    error = "too many index entries";
    return false;
  }
  HelpHeader h;
  // The highest topic number sets the size of the tables; numbers with no topic get an absent
  // directory entry and no name.
  h.topics = static_cast<uint16_t>(topics.empty() ? 0 : topics.rbegin()->first);
  h.index_count = static_cast<uint16_t>(book.index.size());

  // The packing table: the 15 most frequent bytes of all texts, end bytes included.
  std::array<long, 256> freq{};
  for (auto& [n, t] : topics) {
    for (char c : t->text) ++freq[static_cast<uint8_t>(c)];
    // Also counts the end byte that is appended to each text below.
    ++freq[kHelpEnd];
  }
  std::array<int, 256> order;
  for (int i = 0; i < 256; ++i) order[i] = i;
  // stable_sort keeps ties in byte order, so the same book always yields the same table.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] > freq[b]; });
  for (int i = 0; i < 15; ++i) h.pack[i] = static_cast<uint8_t>(order[i]);

  // Names, in topic order.
  std::string names;
  std::vector<uint16_t> nameOffset(h.topics, HelpHeader::kNoName);
  size_t longest = 0;
  for (auto& [n, t] : topics) {
    if (!t->name) continue;
    // Every offset must stay below kNoName, which marks a topic without a name.
    if (names.size() >= HelpHeader::kNoName) {
      error = "the topic names need more than 65534 bytes";
      return false;
    }
    nameOffset[n - 1] = static_cast<uint16_t>(names.size());
    uint8_t len = static_cast<uint8_t>(t->name->size());
    names += static_cast<char>((~len & 127) | (t->searchable ? 128 : 0));
    for (char c : *t->name) names += static_cast<char>(~c);
    longest = std::max(longest, t->name->size());
  }
  if (names.size() > 65535) {
    error = "the topic names need more than 65535 bytes";
    return false;
  }
  h.name_block_size = static_cast<uint16_t>(names.size());
  h.longest_name = static_cast<uint8_t>(longest);

  // Packed texts.
  std::map<int, PackedTopic> packed;
  size_t buffer = 0;
  int widest = 0;
  for (auto& [n, t] : topics) {
    std::string text = t->text;
    text += static_cast<char>(kHelpEnd);
    PackedTopic p = PackTopic(text, h.pack);
    if (p.bytes.size() > 65535 || p.buffer_needed > 65535) {
      error = "topic " + std::to_string(n) + " is too long";
      return false;
    }
    buffer = std::max(buffer, p.buffer_needed);
    widest = std::max(widest, WidestLine(t->text));
    packed.emplace(n, std::move(p));
  }
  h.buffer_size = static_cast<uint16_t>(buffer);
  h.widest_line = static_cast<uint8_t>(std::min(widest, 255));

  // The header and tables fill the zero-filled front of the image; texts are appended behind
  // TablesEnd, so a topic's offset is the image size at the moment it is appended.
  image.assign(h.TablesEnd(), '\0');
  h.Store(reinterpret_cast<uint8_t*>(image.data()));
  for (size_t t = 0; t < h.topics; ++t) PutWord(image, h.NameOffsetsAt() + 2 * t, nameOffset[t]);
  image.replace(h.NameBlockAt(), names.size(), names);
  for (size_t i = 0; i < book.index.size(); ++i)
    PutWord(image, h.IndexAt() + 2 * i, static_cast<uint16_t>(book.index[i]));
  for (size_t t = 0; t < h.topics; ++t) {
    size_t at = h.DirectoryAt() + 6 * t;
    uint32_t offset = HelpHeader::kAbsent;
    uint16_t len = 0;
    auto it = packed.find(static_cast<int>(t + 1));
    if (it != packed.end()) {
      // An offset equal to kAbsent would be read as an absent topic.
      if (image.size() >= HelpHeader::kAbsent) {
        error = "the help file would exceed 4 GB";
        return false;
      }
      offset = static_cast<uint32_t>(image.size());
      len = static_cast<uint16_t>(it->second.bytes.size());
      image += it->second.bytes;
    }
    for (int b = 0; b < 4; ++b) image[at + b] = static_cast<char>(offset >> (8 * b));
    PutWord(image, at + 4, len);
  }
  return true;
}

}  // namespace qnt
