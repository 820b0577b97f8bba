/*
 * Reads a parameter string in one pass, each digit extending the last number, so the result is
 * never empty.
 */
#include "csi_numbers.h"

namespace platform::terminal {

std::vector<int> CsiNumbers(std::string_view params) {
  std::vector<int> numbers(1, 0);
  for (char c : params) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace platform::terminal
