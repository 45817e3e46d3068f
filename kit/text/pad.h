#pragma once
// Fitting a text into a column of a given width with blanks: on the right, on the left or
// on both sides. These are the only padding helpers of the suite; the screens, the printed
// status lines and the tools' text forms all use them.
#include <string>
#include <string_view>

namespace qnt {

// `text` followed by blanks up to `width`; a longer text is kept whole.
std::string PadRight(std::string_view text, size_t width);
// Blanks up to `width`, then `text`; a longer text is kept whole.
std::string PadLeft(std::string_view text, size_t width);
// `text` centred in `width` columns with blanks, the extra blank of an odd difference on
// the right; a longer text is cut to the width. CentreIn(t, std::max(width, t.size()))
// keeps a longer text whole.
std::string CentreIn(std::string_view text, size_t width);

}  // namespace qnt
