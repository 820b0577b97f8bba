/*
 * Queues keys in a ring buffer that ApplyKeyEvent fills and ReadKey empties a byte at a time, an
 * extended key taking two reads.
 */
#include "platform/keyboard.h"

#include "machine_internal.h"
#include "platform/machine.h"

namespace platform {
namespace {

struct Key {
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

Key buffer[kKeyboardBufferKeys];
int head = 0;  // next key to read
int count = 0;
// The scan code still owed after an extended key's 0 was read.
bool scan_owed = false;
uint8_t owed_scan = 0;
bool break_check = true;

}  // namespace

bool KeyPressed() {
  internal::CheckQuit();
  if (internal::KeyWaiting()) return true;
  IdlePoll();
  return internal::KeyWaiting();
}

bool KeyBuffered() {
  return internal::KeyWaiting();
}

uint8_t ReadKey() {
  internal::CheckQuit();
  while (!internal::KeyWaiting()) IdlePoll();
  if (scan_owed) {
    scan_owed = false;
    return owed_scan;
  }
  Key key = buffer[head];
  head = (head + 1) % kKeyboardBufferKeys;
  --count;
  if (key.ascii == 0) {
    scan_owed = true;
    owed_scan = key.scan;
  }
  return key.ascii;
}

void SetBreakCheck(bool enabled) {
  break_check = enabled;
}

namespace internal {

bool KeyWaiting() {
  // An owed scan code counts even with the buffer empty, or ReadKey would block between an
  // extended key's two bytes.
  return scan_owed || count > 0;
}

void PushKey(uint8_t ascii, uint8_t scan) {
  if (count == kKeyboardBufferKeys) {
    FrontendBell();
    return;
  }
  // With head 13 and count 4 the key lands in slot 17 % 15 = 2.
  buffer[(head + count) % kKeyboardBufferKeys] = Key{ascii, scan};
  ++count;
}

void ApplyKeyEvent(const InputEvent& event) {
  // ExitProgram does not return and runs no quit hook; with the check off the event is queued as a
  // key.
  if (event.ctrl_break && break_check) ExitProgram(kCtrlBreakExitCode);
  PushKey(event.ascii, event.scan);
}

void ResetKeyboard() {
  head = 0;
  count = 0;
  scan_owed = false;
  owed_scan = 0;
  break_check = true;
}

}  // namespace internal
}  // namespace platform
