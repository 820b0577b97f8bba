// SHA-256, for identifiers derived from content (the EPUB's identifier).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tool {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  std::array<uint8_t, 32> Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  uint8_t buffer_[64] = {};
  size_t buffered_ = 0;
  uint64_t length_ = 0;
};

}  // namespace tool
