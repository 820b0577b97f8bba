// Whole-file reads and writes for the tool's commands.
#pragma once

#include <string>

namespace tool {

// False (with a message naming the file) when the file cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);
// Writes through a temporary file beside the target and renames it into
// place, so a failed write never leaves a half-written file.
bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tool
