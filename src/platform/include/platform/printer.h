// The printer device "LPT1" in raw mode: bytes go out unchanged (or, with
// --printer-encoding=utf-8, as UTF-8 text) to the destination given by
// --printer (a file, appended; or "|command", piped), by default LPT1.PRN
// in the state directory. A destination that cannot be
// written leaves a device error result (see TakeIoResult) and the program
// goes on.
#pragma once

#include <string_view>

namespace platform {

void PrinterOpen();  // once at start; nothing is created before the first byte
void PrinterWrite(std::string_view bytes);

}  // namespace platform
