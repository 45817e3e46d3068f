#pragma once
// Writes a help file image (QNT.HLP) from topics held as plain text bytes: the inverse of
// HelpFile. The packing table holds the 15 most frequent bytes of all texts; the topic
// buffer is made large enough for every topic to unpack in place; names are stored
// inverted; an odd number of codes gets one padding code.
#include <optional>
#include <string>
#include <vector>

#include "common/help_file.h"

namespace qnt {

struct HelpTopic {
  int number = 0;                   // 1..65535
  std::optional<std::string> name;  // none = the topic has no name
  bool searchable = false;          // bit 7 of the stored name length
  std::string text;                 // the topic's bytes without the end byte
};

struct HelpBook {
  std::vector<HelpTopic> topics;  // any order, numbers unique
  std::vector<int> index;         // topic numbers in the order of the topic index
};

// The packed codes of a text (its end byte included), padded to an even number, and the
// smallest buffer size in which it unpacks in place.
struct PackedTopic {
  std::string bytes;
  size_t unpacked = 0;
  size_t buffer_needed = 0;
};
PackedTopic PackTopic(std::string_view textWithEnd, const uint8_t table[16]);

// The file image, or false and a message saying what cannot be stored.
bool WriteHelpFile(const HelpBook& book, std::string& image, std::string& error);

}  // namespace qnt
