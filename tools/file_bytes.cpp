#include "file_bytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tool {

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = path + ": read error";
    return false;
  }
  bytes = buffer.str();
  return true;
}

// Devices, pipes and the like are written in place: renaming a temporary file
// over them would replace them (run as root, over /dev/null too).
bool WriteInPlace(const std::string& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    error = path + ": cannot write (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code status_error;
  std::filesystem::file_status status = std::filesystem::status(path, status_error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return WriteInPlace(path, bytes, error);
  }
  std::string temp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      error = path + ": cannot write (" + std::strerror(errno) + ")";
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code failure;
  std::filesystem::rename(temp, path, failure);
  if (failure) {
    error = path + ": " + failure.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace tool
