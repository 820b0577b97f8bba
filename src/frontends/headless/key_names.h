// The key names of headless scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::headless {

struct KeyCode {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;
};

// "Enter", "PgDn", "Ctrl-F3", "Shift-F3", ...; case matters.
std::optional<KeyCode> NamedKey(std::string_view name);

}  // namespace platform::headless
