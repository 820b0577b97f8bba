// The dumps a headless script asks for, made from the last presented display.
#pragma once

#include <string>

#include "platform/frontend.h"
#include "script.h"

namespace platform::headless {

// 25 lines of 80 characters in UTF-8, each ended by "\n"; code 0 as a space.
std::string ScreenDump(const DisplayState& display);
// 25 lines of 160 uppercase hex digits (two per cell), each ended by "\n".
std::string AttrsDump(const DisplayState& display);
// 64,000 bytes of mode-13h memory, then 768 DAC bytes (6-bit values).
std::string VgaDump(const DisplayState& display);

// Writes one dump to path (relative to the current directory): Failed with
// the reason in error, or Quit when a quit was asked for while the dump
// waited (a FIFO that nobody reads): a dump never keeps a quit waiting. A
// shot has text cells cell_width (8 or 9) wide, as the window shows them.
enum class DumpOutcome : uint8_t { Written, Failed, Quit };
DumpOutcome WriteDump(DumpKind kind, const DisplayState& display, const std::string& path,
                      std::string& error, int cell_width = 9);

}  // namespace platform::headless
