/*
 * Turns a script's key names into pairs of ASCII and scan code, and typed bytes into the scan code
 * of their key. NamedKey tries a fixed table and leaves other names to FunctionKey, while
 * TypedScan searches the keyboard rows. All of it reads constant data, so calls may come in any
 * order.
 */
#include "platform/headless/key_names.h"

#include <string>

namespace platform::headless {
namespace {

struct NamedKeyEntry {
  std::string_view name;
  KeyCode key;
};

constexpr NamedKeyEntry kNamedKeys[] = {
    {"Enter", {13, 28}},    {"Esc", {27, 1}},   {"Space", {32, 57}}, {"Tab", {9, 15}},
    {"Backspace", {8, 14}}, {"Home", {0, 71}},  {"Up", {0, 72}},     {"PgUp", {0, 73}},
    {"Left", {0, 75}},      {"Right", {0, 77}}, {"End", {0, 79}},    {"Down", {0, 80}},
    {"PgDn", {0, 81}},      {"Ins", {0, 82}},   {"Del", {0, 83}},
};

// F1-F10 and their Ctrl and Alt forms: ten consecutive scan codes each.
std::optional<KeyCode> FunctionKey(std::string_view name) {
  struct Family {
    std::string_view prefix;
    uint8_t first_scan;
  } families[] = {{"Ctrl-F", 94}, {"Alt-F", 104}, {"F", 59}};
  // No prefix begins another, so at most one family fits and a bad number can fail at once.
  for (const Family& family : families) {
    if (!name.starts_with(family.prefix)) continue;
    std::string_view digits = name.substr(family.prefix.size());
    // One spelling per key: "F01" is refused, as is a bare "F".
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int number = 0;
    for (char d : digits) {
      if (d < '0' || d > '9') return std::nullopt;
      number = number * 10 + (d - '0');
    }
    if (number < 1 || number > 10) return std::nullopt;
    // Ctrl-F3 gives 94 + 3 - 1 = 96.
    return KeyCode{0, static_cast<uint8_t>(family.first_scan + number - 1)};
  }
  return std::nullopt;
}

// The US keyboard rows, each from its first scan code; unshifted and
// shifted characters share their key's code.
struct KeyRow {
  // Both strings must list the keys in the same order, since a character's index is its offset
  // from first_scan.
  std::string_view plain, shifted;
  uint8_t first_scan;
};
constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

}  // namespace

std::optional<KeyCode> NamedKey(std::string_view name) {
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
  return FunctionKey(name);
}

uint8_t TypedScan(uint8_t code) {
  // The space is in none of the rows.
  if (code == ' ') return 57;
  for (const KeyRow& row : kKeyRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      size_t at = keys.find(static_cast<char>(code));
      // 'E' is at index 2 of its row: 0x10 + 2 = 0x12.
      if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan + at);
    }
  }
  return 0;
}

}  // namespace platform::headless
