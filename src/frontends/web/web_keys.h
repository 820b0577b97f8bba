// Keys of a browser page as a PC keyboard's BIOS delivers them. Pure
// mapping from what a DOM KeyboardEvent says, testable without a browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/frontend.h"

namespace platform::web {

// The page (reader_page.js) sends these bits.
enum DomModifier : uint8_t {
  kDomShift = 1,
  kDomCtrl = 2,
  kDomAlt = 4,
  kDomMeta = 8,
  kDomAltGraph = 16,
};

// The key of a keydown event: `code` is the physical key ("KeyA",
// "Numpad8"), `key` what it means under the layout and Num Lock ("á",
// "ArrowUp", "F3"). Keys that type a character give it in the code page
// (characters the code page lacks give nothing); the others their extended
// codes. Nothing for keys the reader has no use for, which the browser keeps.
std::optional<InputEvent> KeyFromDom(std::string_view code, std::string_view key,
                                     uint8_t modifiers);

}  // namespace platform::web
