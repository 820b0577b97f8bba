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

bool WriteFileBytes(const std::string& path, const std::string& bytes, std::string& error) {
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
