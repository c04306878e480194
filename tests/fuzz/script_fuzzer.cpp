// libFuzzer target: the headless display's script parser. Any text either parses into
// commands or fails with the line at fault; it never runs anything.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/display/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<rt::ScriptCommand> commands;
  rt::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), &commands);
  return 0;
}
