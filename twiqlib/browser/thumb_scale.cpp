/*
 * Maps two labels onto 100 evenly spaced key values for the scroll thumb. PrepareThumbScale builds
 * an alphabet from the admitted character classes and keeps the labels' common prefix. It then
 * reads the four characters after that prefix as numbers in base alphabet size + 1, where a space
 * or unlisted character counts 0. Successive ThumbValue calls return the low four, 98 interpolated
 * values written back in that alphabet, and the high four, each behind the prefix.
 */
#include "twiqlib/browser/thumb_scale.h"

#include <algorithm>
#include <cctype>

namespace twiq {
namespace {

constexpr int kFourWidth = 4;
constexpr int kValuesPerScale = 100;

// The punctuation characters that kThumbPunctuation admits, in the 8-bit character set.
constexpr std::string_view kPunctuation = "`!\"\xA3$%^&*()'-=_+][#;~@:/.,?\\| ";

// Letters are limited to codes below 0x80, so a locale's 8-bit letters are never admitted.
bool IsAsciiLetter(unsigned char c) { return c < 0x80 && std::isalpha(c) != 0; }

// A lower-case letter needs both letter classes; every other character needs its own class bit.
bool Admitted(unsigned char c, int classes) {
  if (c >= '0' && c <= '9') return (classes & kThumbDigits) != 0;
  if (kPunctuation.find(static_cast<char>(c)) != std::string_view::npos) {
    return (classes & kThumbPunctuation) != 0;
  }
  if (!IsAsciiLetter(c) || (classes & kThumbUpperCase) == 0) return false;
  return std::isupper(c) != 0 || (classes & kThumbLowerCase) != 0;
}

// `text` cut to `width` characters or padded with spaces to it.
std::string Fixed(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string_view ClipSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Digit 0 is kept for a space or unlisted character, so 26 letters give base 27.
int64_t Base(const ThumbScale& scale) { return static_cast<int64_t>(scale.alphabet.size()) + 1; }

// For example, with the alphabet A to Z, "AB" gives the digits 1, 2, 0, 0: ((1*27+2)*27)*27 =
// 21141.
int64_t FourToNumber(const ThumbScale& scale, std::string_view four) {
  const std::string_view clipped = ClipSpaces(four);
  int64_t number = 0;
  for (size_t j = 0; j < kFourWidth; ++j) {
    number *= Base(scale);
    if (j < clipped.size()) {
      const size_t at = scale.alphabet.find(clipped[j]);
      if (at != std::string::npos) number += static_cast<int64_t>(at) + 1;
    }
  }
  return number;
}

}  // namespace

void AppendAlphabetChar(ThumbScale& scale, char c) { scale.alphabet.push_back(c); }

void PrepareThumbScale(ThumbScale& scale, std::string_view low, std::string_view high,
                       int significant, int classes, bool letters_only) {
  if (letters_only) classes = kThumbUpperCase;
  scale = ThumbScale{};
  // The alphabet follows character code order, so digit values rank as the characters do.
  for (int code = 1; code <= 255; ++code) {
    if (Admitted(static_cast<unsigned char>(code), classes)) {
      AppendAlphabetChar(scale, static_cast<char>(code));
    }
  }
  const size_t n = static_cast<size_t>(std::max(significant, 0));
  const std::string low_text = Fixed(low, n);
  std::string high_text = Fixed(high, n);
  const std::string_view high_clipped = ClipSpaces(high_text);
  // A high label shorter than the significant width is extended to width + 1 with the alphabet's
  // last character. For example, "CAT" becomes "CAT" followed by 78 such characters at width 80.
  if (high_clipped.size() < n) {
    const char last = scale.alphabet.empty() ? ' ' : scale.alphabet.back();
    std::string padded(high_clipped);
    padded.resize(n + 1, last);
    high_text = std::move(padded);
  }
  // If the texts agree over the whole width, the prefix is all of the low text and the fours are
  // taken from beyond it.
  size_t differ = n;  // 0-based: the first position at which the texts differ
  for (size_t i = 0; i < n; ++i) {
    if (low_text[i] != high_text[i]) {
      differ = i;
      break;
    }
  }
  scale.prefix = low_text.substr(0, differ);
  auto four_at = [&](const std::string& text) {
    return Fixed(differ < text.size() ? std::string_view(text).substr(differ) : "", kFourWidth);
  };
  scale.low_four = four_at(low_text);
  scale.high_four = four_at(high_text);
  // An upper-case-only scale folds the fours, so lower-case letters get alphabet digits.
  if ((classes & kThumbUpperCase) != 0 && (classes & kThumbLowerCase) == 0) {
    for (std::string* four : {&scale.low_four, &scale.high_four}) {
      for (char& c : *four) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  scale.low = FourToNumber(scale, scale.low_four);
  scale.high = FourToNumber(scale, scale.high_four);
  // Integer division by 99 spreads 100 values: low 0 and high 990 give a step of 10.
  scale.step = (scale.high - scale.low) / (kValuesPerScale - 1);
  scale.produced = 0;
}

std::string ThumbValue(ThumbScale& scale) {
  // produced counts the calls; the first and hundredth return the exact ends.
  const int k = scale.produced++;
  if (k == 0) return scale.prefix + scale.low_four;
  if (k == kValuesPerScale - 1) return scale.prefix + scale.high_four;
  // Labels that differ in characters outside the alphabet can make the high number the lower
  // one; a value outside what four digits can write is held at the nearer end instead of
  // wrapping into nonsense.
  const int64_t base = Base(scale);
  // The largest number four digits can write in this base is base^4 - 1.
  const int64_t most = base * base * base * base - 1;
  int64_t number = std::clamp<int64_t>(scale.low + scale.step * k, 0, most);
  std::string four(kFourWidth, ' ');
  // The number is written back most significant character first, and digit 0 becomes a space.
  for (int j = kFourWidth - 1; j >= 0; --j) {
    const int64_t digit = number % base;
    number /= base;
    four[static_cast<size_t>(j)] =
        digit == 0 ? ' ' : scale.alphabet[static_cast<size_t>(digit - 1)];
  }
  return scale.prefix + four;
}

}  // namespace twiq
