#pragma once
// A screen region as text a test can write down: each row as UTF-8, code page 437 drawn as
// the terminal shows it, so an expected box reads as a few lines of box characters:
//
//   EXPECT_EQ(UnicodeRows(s, {5, 29}, {7, 52}),
//             (std::vector<std::string>{"╒═════ Main Menu ══════╕",
//                                       "│ Winning Numbers      │",
//                                       "│ Reports, Hot/Cold    │"}));
//
// Colours are not in it: check attributes where colour matters.
#include <string>
#include <vector>

#include "kit/screen.h"
#include "kit/window.h"

namespace qnt {

// Rows top.row..bottom.row, columns top.col..bottom.col, both corners included.
std::vector<std::string> UnicodeRows(const Screen& s, Place top, Place bottom);
// One row's cells from `at`, `count` of them.
std::string UnicodeText(const Screen& s, Place at, int count);

}  // namespace qnt
