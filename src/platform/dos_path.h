// DOS path resolution as the file services use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The host path of dos_path. A missing last name is an error (file not
// found) unless for_create, when it is given as spelt; a missing directory
// is "path not found"; a refused path is "file not found" and gives "".
std::string ResolveDosPath(std::string_view dos_path, bool for_create, uint16_t& error);
// The same inside root_dir, whatever the machine's options say: for tools
// that look at an issue directory without running the reader.
std::string ResolveDosPathIn(const std::string& root_dir, std::string_view dos_path,
                             bool for_create, uint16_t& error);

}  // namespace platform
