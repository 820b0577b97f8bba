// The frontend boundary: the whole of what a frontend (headless, terminal,
// window, web) knows of the emulated PC. It is shown a finished display,
// asked for the next input event, told to ring the bell, and told where the
// program is. Nothing else crosses.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The shapes of what a display holds.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr size_t kTextScreenBytes = kTextColumns * kTextRows * 2;  // (code, attribute) per cell
constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr size_t kVgaPixelBytes = kGraphicsWidth * kGraphicsHeight;  // one palette index each
constexpr size_t kDacBytes = 256 * 3;                                // (r, g, b), 6-bit

// The document the program shows a page of (an article being read), beside
// its screen, for a frontend that can set the whole text itself; serial 0
// when there is none. Lines and title in the code page.
struct ShownDocument {
  uint32_t serial = 0;  // another with every document opened
  const uint8_t* title = nullptr;
  uint32_t title_size = 0;
  const uint8_t* text = nullptr;        // the lines' bytes, one after the other
  const uint32_t* line_ends = nullptr;  // lines offsets into text: line i ends at [i - 1]
  int32_t lines = 0;
  int32_t top_line = 1;  // the line the screen's page begins with (1-based)
};

// What the display shows right now. The pointers stay valid until the next
// call into the platform; a frontend copies what it needs to keep.
struct DisplayState {
  bool graphics = false;                      // mode 13h on; otherwise 80x25 text
  bool monochrome_adapter = false;            // text shown as a monochrome adapter shows it
  const uint8_t* text_cells = nullptr;        // kTextScreenBytes: rows of (char, attr) cells
  uint8_t cursor_row = 1, cursor_column = 1;  // 1-based
  // The scan lines of the 16-line cell the cursor covers, as the VGA's
  // cursor registers hold them (the BIOS's 06h/07h shows as 13-14);
  // cursor_start bit 5 = hidden.
  uint8_t cursor_start = 13, cursor_end = 14;
  bool cursor_visible = true;
  bool pointer_visible = false;           // the mouse driver's pointer
  uint16_t pointer_x = 0, pointer_y = 0;  // driver units, 640x200
  const uint8_t* vga_pixels = nullptr;    // kVgaPixelBytes palette indices
  const uint8_t* dac = nullptr;           // kDacBytes: 256 x (r, g, b), 6-bit components
  uint64_t frame = 0;                     // 70 Hz frame counter; blink and cursor phase follow it
  ShownDocument document;
};

// A display a frontend keeps beyond the call that showed it: the state with
// its pointers into storage of its own. What the shown display lacks (a null
// pointer) stays as it was. The document is not kept.
struct DisplayCopy {
  DisplayState state;
  std::array<uint8_t, kTextScreenBytes> text{};
  std::array<uint8_t, kVgaPixelBytes> pixels{};
  std::array<uint8_t, kDacBytes> dac{};

  DisplayCopy() { Point(); }
  DisplayCopy(const DisplayCopy& other) { *this = other; }
  DisplayCopy& operator=(const DisplayCopy& other) {
    state = other.state;
    text = other.text;
    pixels = other.pixels;
    dac = other.dac;
    Point();
    return *this;
  }
  void Take(const DisplayState& display) {
    state = display;
    if (display.text_cells) std::copy_n(display.text_cells, text.size(), text.begin());
    if (display.vga_pixels) std::copy_n(display.vga_pixels, pixels.size(), pixels.begin());
    if (display.dac) std::copy_n(display.dac, dac.size(), dac.begin());
    Point();
  }

 private:
  void Point() {
    state.text_cells = text.data();
    state.vga_pixels = pixels.data();
    state.dac = dac.data();
    state.document = ShownDocument{};
  }
};

// Where the program is, as its user would name it, whenever that changes:
// the menu and its highlighted entry, the article and its top line, the
// picture, the appearance editor.
struct ShownPlace {
  enum class Kind : uint8_t { None, Menu, Article, Picture, Editor };
  Kind kind = Kind::None;
  int level = 0;     // 1 the top menu, one deeper for each menu, article, picture entered
  int menu = 0;      // the menu's number: shown, or the one the entry belongs to
  int entry = 0;     // the highlighted one in a menu, else the one opened; 0 none
  int position = 0;  // a menu's highlighted line, from 1
  int line = 0;      // an article's top line
  // UTF-8: the entry's title and the menu's own name (empty for the top
  // menu). Valid for the call.
  std::string_view title;
  std::string_view menu_title;
};

// What the program has just done that its screen does not show.
enum class ShownNotice : uint8_t {
  BookmarkSet,     // number: the slot, 1-10
  BookmarkOpened,  // number: the slot, 1-10
  Printed,         // the whole article went to the printer
  PrintStopped,    // the printer failed part of the way
  PrintRefused,    // printing is not allowed here (the bell rings as well)
};

// The PC speaker's beep that every frontend's bell sounds: the BIOS sets
// timer divisor 533h, 1193182 Hz / 1331 = 896 Hz.
constexpr int kBellFrequencyHz = 896;
constexpr int kBellDurationMs = 200;

struct InputEvent {
  enum class Kind : uint8_t { None, Key, Mouse, Quit };
  Kind kind = Kind::None;
  // Key: as the BIOS stores it. ascii 0 = extended key, scan is its code.
  // ctrl_break marks the Ctrl-Break combination.
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool ctrl_break = false;
  // Mouse: absolute state. Position in driver units (640x200 virtual
  // screen, 8 units per text cell); buttons bit 0 = left, bit 1 = right.
  uint16_t mouse_x = 0, mouse_y = 0;
  uint8_t buttons = 0;
  // A button that goes down in this event stays down for the program until
  // it has read that button (as down) this many times, even if the release
  // arrives earlier: a quick click is never lost between two polls.
  uint16_t min_reads = 1;
  // Another event is ready at once and belongs with this one (keys typed
  // together): the platform takes it before the program goes on.
  bool more = false;
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Called only when the display changed since the last call.
  virtual void Present(const DisplayState& display) = 0;
  // Waits up to timeout_ms for the next event; false when none came. A
  // negative timeout is no deadline: the wait ends with an event, a signal,
  // or QuitRequestFd() turning readable. A headless frontend answers at once
  // (its clock is virtual).
  virtual bool WaitEvent(InputEvent& event, int timeout_ms) = 0;
  virtual void Bell() = 0;
  // Whether there is a pointing device; the mouse probe answers with this.
  virtual bool HasPointer() const = 0;
  // True when the frontend draws blinking characters and the cursor's blink
  // itself (a window), so that it must be presented, and woken, at every
  // blink edge. A terminal blinks by itself.
  virtual bool DrawsBlink() const { return false; }
  // Headless frontends run on a virtual clock: nothing sleeps.
  virtual bool VirtualClock() const { return false; }
  // True when the frontend draws on the terminal that standard error may be:
  // reports are then held back until the frontend has restored it.
  virtual bool OwnsTerminal() const { return false; }
  // The exit code of a run ended by the frontend's quit request: not 0 when
  // the frontend failed at its own job (a headless dump that could not be
  // written), so that such a run never looks like a success.
  virtual int QuitExitCode() const { return 0; }
  // Called before the program opens a file for reading (dos_path as it
  // names it): a frontend whose files arrive late (a page that fetches
  // them) returns once the file is there or known to be missing. A file
  // that cannot be had is then missing, as on a disk without it.
  virtual void PrepareFile(std::string_view /*dos_path*/) {}
  // Where the program is now, whenever that changes: for a frontend that
  // keeps it or says it (a page's address and its text for screen readers).
  virtual void ShowPlace(const ShownPlace& /*place*/) {}
  // What the program has just done, for a frontend that says it.
  virtual void TellNotice(ShownNotice /*notice*/, int /*number*/) {}
};

// The shorter of two waits in milliseconds, a negative one being no
// deadline: how a frontend bounds the platform's wait by a timer of its own.
constexpr int SoonerTimeoutMs(int a_ms, int b_ms) {
  if (a_ms < 0) return b_ms < 0 ? -1 : b_ms;
  if (b_ms < 0) return a_ms;
  return a_ms < b_ms ? a_ms : b_ms;
}

// Readable from the moment a quit is requested (a signal, a lost display):
// a frontend that waits on more than the descriptors WaitEvent is woken by
// also watches this one, so that no request waits for the next input.
int QuitRequestFd();

// For a frontend whose display is gone so that it
// cannot go on (Xlib's handler of a lost connection must not return). Runs
// the reader's shutdown as a quit request does, unless one is already under
// way, and ends the process with exit code 0. Safe to call from inside any
// other frontend call.
[[noreturn]] void QuitNow();

// Runs the reader's save hook now (what its end would keep), unless its
// shutdown is under way; the program then goes on. Safe to call from inside
// any other frontend call, as QuitNow is.
void CheckpointNow();

}  // namespace platform
