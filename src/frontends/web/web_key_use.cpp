#include "web_key_use.h"

#include <cstdint>

namespace platform::web {
namespace {

constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
                  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81;
// Shift-F1 to Shift-F10, then the same with Ctrl and with Alt.
constexpr uint8_t kScanShiftF1 = 84, kScanAltF10 = 113;

}  // namespace

bool ReaderUsesKey(const InputEvent& key) {
  if (key.ctrl_break) return true;
  if (key.ascii == 0) {
    switch (key.scan) {
      case kScanHome:
      case kScanUp:
      case kScanPgUp:
      case kScanLeft:
      case kScanRight:
      case kScanEnd:
      case kScanDown:
      case kScanPgDn:
        return true;
      default:
        return key.scan >= kScanShiftF1 && key.scan <= kScanAltF10;
    }
  }
  // Enter and Esc; below them the control codes of Ctrl with a letter,
  // Tab and Backspace, which the reader has no use for.
  return key.ascii == 13 || key.ascii == 27 || key.ascii >= 32;
}

}  // namespace platform::web
