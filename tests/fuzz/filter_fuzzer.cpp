// libFuzzer target: view filter expressions. Any text either fails to compile with a reason,
// or compiles into a filter that can be narrowed and evaluated against records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/keyfile/filter.h"
#include "runtime/keyfile/text.h"

namespace {

namespace kf = rt::keyfile;

// A record of PROC STRING(20) at 0, MARKER STRING(20) at 20, FEQ LONG at 40; a bound variable
// LOC:NAME STRING(10).
constexpr std::size_t kRecordLength = 44;
std::array<std::byte, 10> g_variable;

std::optional<kf::NameRef> Resolve(std::string_view name) {
  const std::string upper = kf::UpperText(name);
  kf::NameRef ref;
  ref.kind = kf::NameRef::Kind::kRecordField;
  if (upper == "REC:PROC") {
    ref.offset = 0, ref.width = 20, ref.field = 0;
  } else if (upper == "REC:MARKER") {
    ref.offset = 20, ref.width = 20, ref.field = 1;
  } else if (upper == "REC:FEQ") {
    ref.offset = 40, ref.width = 4, ref.field = 2, ref.type = kf::FieldType::kLong;
  } else if (upper == "LOC:NAME") {
    ref.kind = kf::NameRef::Kind::kVariable;
    ref.data = g_variable.data();
    ref.width = g_variable.size();
  } else {
    return std::nullopt;
  }
  return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::memcpy(g_variable.data(), "Main      ", g_variable.size());
  kf::Filter filter;
  if (!kf::Filter::Compile(text, Resolve, &filter).ok()) return 0;
  std::array<std::byte, kRecordLength> record;
  std::memset(record.data(), ' ', record.size());
  std::memcpy(record.data(), "main", 4);
  const std::int32_t feq = -7;
  std::memcpy(record.data() + 40, &feq, sizeof feq);
  filter.Matches(record);
  filter.Narrow({0, 1, 2}, {kf::FieldType::kString, kf::FieldType::kString, kf::FieldType::kLong});
  filter.Matches(record);
  return 0;
}
