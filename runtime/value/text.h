// Text helpers with the comparison rules of business data: fixed-width text fields are padded
// with spaces, so trailing spaces carry no meaning, and keys and names compare without regard
// to case.
//
// There is one rule for comparing keys and names, used by the keyed-file driver's collation,
// its filters and every comparison of procedure names, markers and labels: case folding maps
// ASCII a-z and the Latin-1 letters E0h-FEh (except F7h, the division sign) to upper case,
// every other byte is its own upper case, and trailing spaces carry no meaning. So a look-up by key
// and a comparison in code never disagree on whether two names match. All functions are pure and
// thread safe.
#ifndef RUNTIME_VALUE_TEXT_H_
#define RUNTIME_VALUE_TEXT_H_

#include <array>
#include <string>
#include <string_view>

namespace rt {

namespace text_internal {
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool lower = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    table[c] = static_cast<unsigned char>(lower ? c - 0x20 : c);
  }
  return table;
}
inline constexpr std::array<unsigned char, 256> kFoldTable = MakeFoldTable();
}  // namespace text_internal

// The upper case of one byte under the rule above. (Inline: collations call it per byte.)
inline unsigned char FoldCase(unsigned char c) { return text_internal::kFoldTable[c]; }

// `text` without its trailing spaces (only ' '; tabs and other blanks are kept).
std::string Clip(std::string_view text);

// `text` upper-cased byte by byte with FoldCase.
std::string Upper(std::string_view text);

// Three-way comparison of `a` and `b` under the rule above, trailing spaces ignored. Returns
// <0, 0 or >0. Bytes compare as unsigned after folding, so the order is the same as that of
// Upper(Clip(a)) against Upper(Clip(b)). It finds two texts equal exactly when the driver's
// key collation does (the two orders differ only where a control character follows a common
// stem).
int ClipCompare(std::string_view a, std::string_view b);

// The same comparison with case significant.
int ClipCompareCase(std::string_view a, std::string_view b);

// True when `a` and `b` are equal under ClipCompare.
inline bool ClipEquals(std::string_view a, std::string_view b) { return ClipCompare(a, b) == 0; }

// True when `text` is empty or holds only spaces.
bool IsBlank(std::string_view text);

}  // namespace rt

#endif  // RUNTIME_VALUE_TEXT_H_
