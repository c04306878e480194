/*
 * Reads and writes the program variable a VarRef points at, chosen by its kind: fixed text is read
 * as exactly width bytes and written cut or space padded, a std::string is assigned whole, and
 * numbers pass through memcpy so any address works. Incoming values are converted with AsText,
 * AsInt or AsNumber.
 */
#include "runtime/window/variable.h"

#include <algorithm>
#include <cstring>

namespace rt {

namespace {

// Numbers are copied byte-wise: a bound number may lie at any address (a field of a packed
// record).
template <class T>
T Load(const void* data) {
  T v;
  std::memcpy(&v, data, sizeof v);
  return v;
}

template <class T>
void Store(void* data, T v) {
  std::memcpy(data, &v, sizeof v);
}

}  // namespace

Value VarRef::Get() const {
  switch (kind_) {
    case Kind::kNone:
      return Value();
    case Kind::kFixed:
      return Value(std::string(static_cast<const char*>(data_), width_));
    case Kind::kString:
      return Value(*static_cast<const std::string*>(data_));
    case Kind::kLong:
      return Value(Load<int32_t>(data_));
    case Kind::kULong:
      return Value(Load<uint32_t>(data_));
    case Kind::kReal:
      return Value(Load<double>(data_));
  }
  return Value();
}

void VarRef::Set(const Value& v) const {
  switch (kind_) {
    case Kind::kNone:
      return;
    case Kind::kFixed: {
      const std::string text = v.AsText();
      char* out = static_cast<char*>(data_);
      // With width 5, "ab" copies 2 bytes and then 3 spaces; "abcdefg" copies 5 bytes and pads
      // nothing.
      const size_t n = std::min(text.size(), width_);
      std::memcpy(out, text.data(), n);
      std::memset(out + n, ' ', width_ - n);
      return;
    }
    case Kind::kString:
      *static_cast<std::string*>(data_) = v.AsText();
      return;
    case Kind::kLong:
      Store(data_, static_cast<int32_t>(v.AsInt()));
      return;
    case Kind::kULong:
      // The conversion to uint32_t is taken modulo 2^32, so -1 is stored as 4294967295.
      Store(data_, static_cast<uint32_t>(v.AsInt()));
      return;
    case Kind::kReal:
      Store(data_, v.AsNumber());
      return;
  }
}

}  // namespace rt
