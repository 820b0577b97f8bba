// Turns the bytes a terminal sends into keys as a PC BIOS delivers them
// (code-page characters, or 0 and a scan code) and mouse reports. Pure: the
// caller feeds bytes with the time they arrived and asks for what is ready.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/pc_keys.h"

namespace platform::terminal {

struct TermInput {
  enum class Kind : uint8_t { Key, Mouse, Closed };
  Kind kind = Kind::Key;
  uint8_t ascii = 0;  // 0 = extended key, see scan
  uint8_t scan = 0;
  bool ctrl_break = false;
  int column = 1, row = 1;  // mouse: terminal cell, 1-based
  uint8_t buttons = 0;      // bit 0 left, bit 1 right: the state after this report
};

// The keys a terminal names by a sequence of its own are PC keys; the
// modifiers of its sequences are xterm's (its parameter minus one), which
// are the platform's bits.
using NamedKey = PcKey;
constexpr uint8_t kShift = kShiftHeld, kAlt = kAltHeld, kCtrl = kCtrlHeld;

class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence before it counts
  // as the Esc key.
  explicit KeyDecoder(int escape_wait_ms = 25) : escape_wait_ms_(escape_wait_ms) {}

  // A sequence this terminal sends for a key (from its terminfo entry);
  // matched before the general rules.
  void AddSequence(std::string sequence, NamedKey key);
  // The terminal speaks an 8-bit character set: a byte from 80h up is the
  // character at its place here (0: none), not a piece of UTF-8.
  void SetEightBitCharacters(const std::array<char32_t, 128>& characters);

  void Feed(std::string_view bytes, int64_t now_ms);
  // The next complete input, if any. A sequence left unfinished for longer
  // than the wait is taken apart: its Esc becomes a key and the rest is
  // read again.
  bool Next(TermInput& input, int64_t now_ms);
  // Milliseconds until an unfinished sequence times out; -1 when none waits.
  int MsUntilTimeout(int64_t now_ms) const;
  bool HasPending() const { return !buffer_.empty() || after_esc_.has_value(); }

 private:
  enum class Parse : uint8_t { Done, NeedMore };
  struct Step {
    Parse parse = Parse::Done;
    size_t length = 0;       // bytes taken
    bool has_input = false;  // false: bytes consumed without a result
    TermInput input;
    bool named = false;  // input is a named key, scan still to be worked out
    NamedKey key = NamedKey::Up;
    uint8_t modifiers = 0;
  };

  static Step NeedMore();
  static Step Skip(size_t length);  // bytes taken, nothing for the program
  Step ParseAt(size_t pos) const;
  Step ParseEscape(size_t pos) const;
  Step ParseCsi(size_t pos) const;
  Step ParseSs3(size_t pos) const;
  Step ParseUtf8(size_t pos) const;
  Step ParseTable(size_t pos, bool& prefix) const;
  Step MouseReport(int code, int column, int row, bool release) const;

  struct Sequence {
    std::string bytes;
    NamedKey key;
  };
  std::vector<Sequence> sequences_;
  std::string buffer_;
  int64_t pending_since_ms_ = 0;
  int64_t last_feed_ms_ = 0;
  int escape_wait_ms_;
  // Mouse buttons down as far as the reports tell; a parse reads it, taking
  // the step updates it.
  uint8_t buttons_ = 0;
  bool eight_bit_ = false;
  std::array<char32_t, 128> eight_bit_characters_{};
  // The key that came joined to an Esc, given after it.
  std::optional<TermInput> after_esc_;
};

}  // namespace platform::terminal
