// The key names of headless scripts and the scan codes a BIOS gives with
// typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::headless {

struct KeyCode {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;
};

// "Enter", "PgDn", "Ctrl-F3", ...; case matters.
std::optional<KeyCode> NamedKey(std::string_view name);
// The scan code of the key that types this code-page byte on a US layout;
// 0 for bytes no key types (entered with Alt and the keypad).
uint8_t TypedScan(uint8_t code);

}  // namespace platform::headless
