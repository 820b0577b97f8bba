// Types and constants shared by every subsystem of the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

// A counted string of capacity N: a length byte and N character bytes.
// Text longer than N is cut at N when stored, here and nowhere else.
template <int N>
struct CountedString {
  static_assert(N >= 1 && N <= 255);
  uint8_t Length = 0;
  uint8_t Chars[N] = {};

  void Assign(std::string_view text) {
    Length = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
    std::memcpy(Chars, text.data(), Length);
  }
  // Appending to a full string changes nothing.
  void Append(uint8_t ch) {
    if (Length < N) Chars[Length++] = ch;
  }
  std::string_view View() const { return {reinterpret_cast<const char*>(Chars), Length}; }
  bool Empty() const { return Length == 0; }
};

// The key value of a polling pass in which no key was waiting.
constexpr uint8_t NoKey = 254;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;

// Scan codes of the extended keys (they arrive after a 0 byte).
constexpr uint8_t ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
                  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81;
constexpr uint8_t ScanCtrlF1 = 94, ScanCtrlF10 = 103, ScanAltF1 = 104, ScanAltF10 = 113;
// Shift-F1 to Shift-F10 are the bookmark keys for where the desktop, the
// terminal or the browser keeps Ctrl-F and Alt-F keys for itself: they set a
// bookmark in an article and jump to it in a menu.
constexpr uint8_t ScanShiftF1 = 84, ScanShiftF10 = 93;

// The bookmark slot (1 to 10) that a key sets in an article or opens in a
// menu; 0 for every other key.
constexpr int SlotOfFunctionKey(uint8_t scan, uint8_t first, uint8_t last) {
  return scan >= first && scan <= last ? scan - first + 1 : 0;
}
constexpr int BookmarkSetSlot(uint8_t scan) {
  int slot = SlotOfFunctionKey(scan, ScanCtrlF1, ScanCtrlF10);
  return slot ? slot : SlotOfFunctionKey(scan, ScanShiftF1, ScanShiftF10);
}
constexpr int BookmarkJumpSlot(uint8_t scan) {
  int slot = SlotOfFunctionKey(scan, ScanAltF1, ScanAltF10);
  return slot ? slot : SlotOfFunctionKey(scan, ScanShiftF1, ScanShiftF10);
}
// The digit keys 1 to 9 and 0 are bookmarks 1 to 10 as well, set in an
// article and opened in a menu: every terminal sends them as they are,
// where some keep a Ctrl-F, Shift-F or Alt-F key for themselves. They meant
// nothing in either place before.
constexpr int BookmarkDigitSlot(uint8_t key) {
  if (key == '0') return 10;
  return key >= '1' && key <= '9' ? key - '0' : 0;
}
