// The numbers of a control sequence's parameter string, as both the key
// decoder and the pixel-size query read them.
#pragma once

#include <string_view>
#include <vector>

namespace platform::terminal {

// "a;b;c" as numbers; empty fields count as 0, other bytes are skipped, and
// digits past 100000 are dropped rather than overflowing.
std::vector<int> CsiNumbers(std::string_view params);

}  // namespace platform::terminal
