// A repeatable stream of arbitrary bytes, for the tests' damaged files and
// the fuzzers' seeds alike (fuzz/make_seeds.cpp includes this too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {

inline std::string Noise(size_t size, uint32_t seed) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes.push_back(static_cast<char>(seed >> 24));
  }
  return bytes;
}

}  // namespace test
