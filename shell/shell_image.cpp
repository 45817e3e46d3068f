/*
 * Packs the shell's settings, the current lotto header and every screen cell, with the cursor and
 * text attribute, into one fixed-size byte image behind a four-byte tag, and unpacks it in the
 * same order. Restore checks the size and the tag before writing anything, so an image of another
 * layout changes nothing. The save and restore sequences must keep the same field order.
 */
#include "shell/shell_image.h"

#include <cstring>
#include <type_traits>

namespace qnt {
namespace {

// The settings and header are copied as raw bytes with memcpy, which these assertions keep legal.
static_assert(std::is_trivially_copyable_v<SuiteDef> && std::is_trivially_copyable_v<LottoHeader>);

constexpr char kMagic[4] = {'Q', 'N', 'T', 'I'};
constexpr size_t kCells = Screen::kRows * Screen::kCols;
// Magic, SuiteDef, LottoHeader, the cells (character, attribute), then cursor row,
// column, visibility, text attribute and the monochrome flag.
constexpr size_t kImageSize =
    sizeof kMagic + sizeof(SuiteDef) + sizeof(LottoHeader) + 2 * kCells + 5;

}  // namespace

std::vector<uint8_t> SaveShellImage(const Suite& suite, const Screen& screen) {
  std::vector<uint8_t> b(kImageSize);
  uint8_t* p = b.data();
  std::memcpy(p, kMagic, sizeof kMagic);
  p += sizeof kMagic;
  std::memcpy(p, &suite.def, sizeof(SuiteDef));
  p += sizeof(SuiteDef);
  std::memcpy(p, &suite.lotto, sizeof(LottoHeader));
  p += sizeof(LottoHeader);
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      *p++ = screen.At(r, c).ch;
      *p++ = screen.At(r, c).attr;
    }
  }
  *p++ = static_cast<uint8_t>(screen.cursor_row);
  *p++ = static_cast<uint8_t>(screen.cursor_col);
  *p++ = screen.cursor_visible ? 1 : 0;
  *p++ = screen.text_attr;
  *p++ = screen.mono ? 1 : 0;
  return b;
}

bool RestoreShellImage(const std::vector<uint8_t>& image, Suite& suite, Screen& screen) {
  if (image.size() != kImageSize || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0)
    return false;
  const uint8_t* p = image.data() + sizeof kMagic;
  std::memcpy(&suite.def, p, sizeof(SuiteDef));
  p += sizeof(SuiteDef);
  std::memcpy(&suite.lotto, p, sizeof(LottoHeader));
  p += sizeof(LottoHeader);
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Each cell takes two bytes, character then attribute, the same order the save loop wrote.
    for (int c = 1; c <= Screen::kCols; ++c, p += 2) screen.Put(r, c, p[0], p[1]);
  }
  // p now points at the five trailing bytes, read back in the order they were saved.
  screen.cursor_row = p[0];
  screen.cursor_col = p[1];
  screen.cursor_visible = p[2] != 0;
  screen.text_attr = p[3];
  screen.mono = p[4] != 0;
  return true;
}

}  // namespace qnt
