// Keys of an SDL window as a PC keyboard's BIOS delivers them. Pure tables,
// testable without a display.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace platform::window {

// A key that produces no text: Enter, Esc, the function keys, the grey
// keys, the keypad with Num Lock off, Ctrl and Alt combinations. Keys that
// type a character come through TextKeys instead, so that the keyboard
// layout decides what they type; for those this answers nothing.
std::optional<InputEvent> KeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode,
                                     uint16_t modifiers);

// The characters of a text-input event, one key each, in the code page;
// characters the code page does not have are dropped.
std::vector<InputEvent> TextKeys(std::string_view utf8);

// Whether a text-input event typed with these modifiers is a character:
// left Alt makes it an Alt combination, which KeyFromSdl already gave.
bool TextWanted(uint16_t modifiers);

}  // namespace platform::window
