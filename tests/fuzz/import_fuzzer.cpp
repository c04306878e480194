// libFuzzer target: twiqfile import documents. Any text either fails to parse, or parses into
// values whose "records" are each turned into a settings record or refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/twiqfile/json.h"
#include "tools/twiqfile/record_json.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twiqfile::JsonValue document;
  std::string error;
  if (!twiqfile::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), document,
                           error)) {
    return 0;
  }
  const twiqfile::JsonValue* records = document.Find("records");
  if (records == nullptr || records->kind != twiqfile::JsonValue::Kind::kArray) return 0;
  static const auto declaration = twiq::WinDeclaration();
  for (const twiqfile::JsonValue& item : records->items) {
    twiq::WinRecord record;
    if (twiqfile::RecordFromJson(*declaration, item, twiq::RecordBytes(record), false, error)) {
      twiqfile::RecordToJson(*declaration, twiq::RecordBytes(record), true);
    }
  }
  return 0;
}
