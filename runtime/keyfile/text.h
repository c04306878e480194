// Text rules of the driver: fixed-width 8-bit text, space padded, whose trailing
// spaces are never significant, and its case folding. Keys, positions and filter
// expressions all use these functions, so that a key order, a key lookup and a
// filter's UPPER() agree on every byte.
//
// Case folding is the runtime's one rule for keys and names (runtime/value/text.h):
// ASCII a-z and the Latin-1 letters E0h-FEh (except F7h, the division sign) are
// folded to upper case, so names compared in code match as keys do.
// Thread-safe: pure functions.

#ifndef RUNTIME_KEYFILE_TEXT_H_
#define RUNTIME_KEYFILE_TEXT_H_

#include <string>
#include <string_view>

#include "runtime/value/text.h"

namespace rt::keyfile {

// The upper case of one byte: the runtime's one folding rule for keys and names.
using rt::FoldCase;

// `text` upper-cased byte by byte.
std::string UpperText(std::string_view text);

// `text` without its trailing spaces.
std::string_view ClipText(std::string_view text);

// Compares as fixed strings do: the shorter text is taken as padded with spaces.
// Case-sensitive. Returns <0, 0 or >0.
int ComparePadded(std::string_view a, std::string_view b);

// ComparePadded() on the upper case of both texts: the order of string key
// components ("abc" == "ABC  ").
int CompareKeyText(std::string_view a, std::string_view b);

}  // namespace rt::keyfile

#endif  // RUNTIME_KEYFILE_TEXT_H_
