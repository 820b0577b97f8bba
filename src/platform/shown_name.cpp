/*
 * Makes a byte string printable, with shell-style quotes where needed. ShownName first walks the
 * string with DecodeAt and PrintsAsItIs; a printable one comes back bare or in plain single
 * quotes. Otherwise a second walk builds a $'...' string, escaping what cannot be shown.
 */
#include "platform/shown_name.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// The UTF-8 character at text[at]: its code and length, or length 0 when
// the bytes there are no UTF-8 (cut short, overlong, a surrogate, past
// U+10FFFF).
char32_t DecodeAt(std::string_view text, size_t at, size_t& length) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // A stray continuation byte (80h-BFh) gets count 0 and is refused as a lead.
  size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (count == 0 || lead > 0xF4 || at + count > text.size()) return 0;
  // The mask drops the length bits: E2 82 AC starts as 2, then becomes 82h and 20ACh.
  char32_t code = lead & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by byte count, so C0 80, which decodes to 0 in two bytes, is refused as overlong.
  if (code < kSmallest[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = count;
  return code;
}

void AppendHex(std::string& out, const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

}  // namespace

bool PrintsAsItIs(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;      // C0, DEL, C1
  if (c == 0xAD || c == 0x061C || c == 0x180E) return false;  // soft hyphen, marks
  if (c >= 0x200B && c <= 0x200F) return false;               // zero widths, direction marks
  if (c >= 0x2028 && c <= 0x202E) return false;               // separators, embeddings, overrides
  if (c >= 0x2060 && c <= 0x206F) return false;               // isolates and invisible operators
  if (c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)) return false;
  return true;
}

std::string ShownName(std::string_view name, Quoting quoting) {
  bool printable = true;
  for (size_t at = 0, length = 0; printable && at < name.size(); at += length) {
    printable = PrintsAsItIs(DecodeAt(name, at, length)) && length > 0;
  }
  if (printable && quoting == Quoting::IfNeeded) return std::string(name);
  // Plain single quotes cannot hold a single quote, so a name with one goes on to the $'...' form.
  if (printable && name.find('\'') == std::string_view::npos) return "'" + std::string(name) + "'";
  std::string out = "$'";
  for (size_t at = 0, length = 0; at < name.size(); at += length) {
    char32_t code = DecodeAt(name, at, length);
    if (length == 0) {
      AppendHex(out, "\\x%02x", static_cast<uint8_t>(name[at]));
      // Steps over just the bad byte, so the next one is tried as a new lead; length 0 would loop
      // forever.
      length = 1;
      continue;
    }
    switch (code) {
      case '\x1b':
        out += "\\e";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\'':
        out += "\\'";
        continue;
      default:
        break;
    }
    if (PrintsAsItIs(code)) {
      out.append(name.substr(at, length));
    } else if (code < 0x80) {
      AppendHex(out, "\\x%02x", static_cast<unsigned>(code));
    } else {
      // Four digits are enough, as the highest code PrintsAsItIs refuses is U+FFFB.
      AppendHex(out, "\\u%04X", static_cast<unsigned>(code));
    }
  }
  return out + "'";
}

}  // namespace platform
