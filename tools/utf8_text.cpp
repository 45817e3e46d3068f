/*
 * Decodes UTF-8 one sequence at a time and maps each code point to a code page 437 byte through
 * the kit's UnicodeToCp437, writing '?' where it has none.
 */
#include "tools/utf8_text.h"

#include "kit/cp437.h"

namespace qnt {

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // or 0xF8 and above gives -1.
    int more = lead < 0x80             ? 0
               : (lead & 0xE0) == 0xC0 ? 1
               : (lead & 0xF0) == 0xE0 ? 2
               : (lead & 0xF8) == 0xF0 ? 3
                                       : -1;
    char32_t c = more == 0 ? lead : more == 1 ? lead & 0x1F : more == 2 ? lead & 0x0F : lead & 0x07;
    size_t j = i + 1;
    for (int k = 0; k < more; ++k, ++j) {
      // A missing or wrong continuation byte consumes only the lead byte, so decoding resumes at
      // the next byte.
      if (j >= utf8.size() || (static_cast<uint8_t>(utf8[j]) & 0xC0) != 0x80) {
        more = -1;
        break;
      }
      // For "é" (C3 A9): c starts as 0x03, then 0x03 << 6 | 0x29 = 0xE9.
      c = c << 6 | (static_cast<uint8_t>(utf8[j]) & 0x3F);
    }
    if (more < 0) {
      out += '?';  // not UTF-8: one byte stands for itself
      ++i;
      continue;
    }
    const int b = UnicodeToCp437(c);
    out += b < 0 ? '?' : static_cast<char>(b);
    i = j;
  }
  return out;
}

}  // namespace qnt
