// The terminal as the frontend holds it: raw mode, the alternate screen,
// keypad and mouse reporting on, the cursor hidden; and every way back
// (the normal end, exit(), a crash signal) restores what it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "term_caps.h"

namespace platform::terminal {

struct TerminalSize {
  int rows = 25, columns = 80;
  int pixel_width = 0, pixel_height = 0;  // 0 when the terminal does not say
};

// What the signal handlers saw since the last look.
constexpr uint32_t kSignalResized = 1;
constexpr uint32_t kSignalContinued = 2;

class Terminal {
 public:
  Terminal() = default;
  ~Terminal() { Close(); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over standard input and output; false with error when they are
  // not a terminal. Only one Terminal is open at a time.
  bool Open(const TermCaps& caps, bool mouse, std::string& error);
  // Puts everything back; safe to call more than once.
  void Close();
  // After the process was stopped and continued: the shell may have put
  // the terminal back into cooked mode, so take it over again.
  void Reenter();

  // More to write when the terminal is put back (a title or a size that
  // the frontend changed), after what Open set up.
  void AlsoOnRestore(std::string_view bytes);

  TerminalSize Size() const;
  // Readable when a signal arrived (drain with TakeSignals).
  int signal_fd() const;
  uint32_t TakeSignals();
  // Writes all of bytes; false once the terminal is gone.
  bool Write(std::string_view bytes);
  bool gone() const { return gone_; }

 private:
  bool open_ = false;
  bool gone_ = false;
  std::string enter_;  // what Open and Reenter write
};

}  // namespace platform::terminal
