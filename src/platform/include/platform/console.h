// The console services a DOS console library gives: text at the cursor into
// the displayed text memory, with wrap and scroll, colours, clear, bell.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Clears the 80x25 screen with blanks in the current colours; cursor to 1,1.
void ConsoleClearScreen();
// Foreground 0-15 (+128 for blink) and background 0-7 of later output.
void ConsoleSetColours(uint8_t foreground, uint8_t background);
// Writes bytes at the cursor and moves it: CR, LF, BS and the bell (7) act
// as control characters; every other byte is shown. Wraps at column 80 and
// scrolls at the bottom line.
void ConsoleWrite(std::string_view bytes);
void ConsoleWriteLine(std::string_view bytes = {});  // then CR LF
void ConsoleGotoXY(uint8_t column, uint8_t row);     // 1-based
uint8_t ConsoleWhereX();
uint8_t ConsoleWhereY();

}  // namespace platform
