// The thumb scale of the processed-controls browser: 100 label values spread evenly between
// the first and the last label of a view, one per position of the list's scroll thumb, so that
// dragging the thumb to a position can start the page at the label that position stands for,
// and the thumb can show roughly where the selected label lies.
//
//   ThumbScale scale;
//   PrepareThumbScale(scale, first_label, last_label, 80, kThumbUpperCase, false);
//   for (int i = 0; i < 100; ++i) table[i] = ThumbValue(scale);
//
// The two labels are compared from their first character: what they share is kept as a
// common prefix, and the four characters from where they first differ are read as numbers in
// the base of the scale's alphabet. The 100 values are the common prefix followed by the
// numbers from the low four to the high four in 99 equal steps, written back as characters.
// With only upper-case letters in the alphabet, "?BUTTON1" and "?STRING1" give the values
// "?BUTT" ... "?STRI", in ascending order.
//
// Each scale is a value of its caller's own, so two browsers (on two threads, or nested)
// never disturb each other's tables.
#ifndef TWIQLIB_BROWSER_THUMB_SCALE_H_
#define TWIQLIB_BROWSER_THUMB_SCALE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "twiqlib/bindings/export.h"

namespace twiq {

// Character classes of the alphabet (a sum of these).
inline constexpr int kThumbUpperCase = 1;    // letters, upper case only (unless kThumbLowerCase)
inline constexpr int kThumbPunctuation = 2;  // the 30 punctuation characters, space among them
inline constexpr int kThumbDigits = 4;       // 0 to 9
inline constexpr int kThumbLowerCase = 8;    // with kThumbUpperCase: lower-case letters too

struct ThumbScale {
  std::string alphabet;  // the characters in code order; a digit d (1 to size) is alphabet[d-1]
  std::string prefix;    // what the low and the high text share from their start
  std::string low_four;
  std::string high_four;
  int64_t low = 0;
  int64_t high = 0;
  int64_t step = 0;
  int produced = 0;  // values produced since the scale was prepared
};

// Adds `c` at the end of the alphabet.
TWIQ_INTERNAL_API void AppendAlphabetChar(ThumbScale& scale, char c);

// Prepares `scale` for 100 values from `low` to `high`, both cut to their first
// `significant` characters. `classes` selects the alphabet; `letters_only` makes it the
// upper-case letters whatever `classes` says.
TWIQ_INTERNAL_API void PrepareThumbScale(ThumbScale& scale, std::string_view low,
                                         std::string_view high, int significant, int classes,
                                         bool letters_only);

// The next of the 100 values: the first is the common prefix with the low four, the hundredth
// with the high four. A digit 0 is written as a space, which keeps the values ascending.
TWIQ_INTERNAL_API std::string ThumbValue(ThumbScale& scale);

}  // namespace twiq

#endif  // TWIQLIB_BROWSER_THUMB_SCALE_H_
