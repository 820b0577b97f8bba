// The nearest the reader's code page has for a character it lacks: the
// Hungarian capitals with acute or double acute it has no room for, the
// typographic quotes, dashes and ellipsis, and other Latin letters without
// their accents.
#pragma once

#include <optional>
#include <string>

namespace tool {

// UTF-8 text of characters the code page has; nothing when there is no
// sensible stand-in (other scripts, symbols).
std::optional<std::string> Transliterate(char32_t ch);

}  // namespace tool
