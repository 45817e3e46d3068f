#pragma once
// The tones the kit sounds on the terminal's bell (the PC speaker of old), named by what
// they tell the user.
namespace qnt {

struct Tone {
  int hz;
  int ms;
};

// A key the field or editor cannot take (a letter in a digit place, a full field, no room
// left in the buffer).
inline constexpr Tone kToneRefused{880, 30};
// An entry screen refuses a value and has no message window to say why.
inline constexpr Tone kToneInvalid{880, 60};
// A search in the file browser found nothing.
inline constexpr Tone kToneNotFound{880, 100};

}  // namespace qnt
