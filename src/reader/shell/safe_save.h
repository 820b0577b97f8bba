// Writing one of the reader's own small files so that a failed or
// interrupted save never leaves it damaged or empty.
#pragma once

#include <cstdint>
#include <string_view>

// Writes the bytes to temp_name (same directory as dos_name), makes them
// durable, then renames it over dos_name and makes the folder durable. True
// only when every step succeeded; on failure the old file is left as it was
// and the temporary file is removed. Silent.
bool SaveFileReplacing(std::string_view dos_name, std::string_view temp_name, const uint8_t* bytes,
                       uint32_t count);
// The same, but a file that already holds the bytes is left alone (true):
// for a save made at every end whatever changed, where rewriting an
// unchanged file, and waiting for the disk twice, would change nothing.
bool SaveFileIfChanged(std::string_view dos_name, std::string_view temp_name, const uint8_t* bytes,
                       uint32_t count);
