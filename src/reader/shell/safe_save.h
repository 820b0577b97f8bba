// Writing one of the reader's own small files so that a failed or
// interrupted save never leaves it damaged or empty, and two readers saving
// it at once never meet in a temporary file.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"

// Writes the bytes as a new file, makes them durable, then puts the file in
// dos_name's place in one step and makes the folder durable (see
// FileCreateNew). True only when every step succeeded; on failure the old
// file is left as it was and nothing is left behind. Silent.
bool SaveFileReplacing(std::string_view dos_name, const uint8_t* bytes, uint32_t count);

// The same as a file that must be new: never over one that is there.
bool SaveFileNew(std::string_view dos_name, const uint8_t* bytes, uint32_t count);

enum class SaveResult : uint8_t { Saved, Failed, Changed };
// The same, but only while dos_name is still the version read (expected,
// its stamp then; a stamp of nothing when there was no file): Changed, and
// nothing replaced, when another program wrote or replaced it meanwhile.
SaveResult SaveFileReplacingUnchanged(std::string_view dos_name, const uint8_t* bytes,
                                      uint32_t count, const platform::FileStamp& expected);
