#include "terminal_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform::terminal {
namespace {

// How long a lone Esc waits for the rest of a key's sequence. Short, so that
// Esc answers at once; ESCDELAY (milliseconds, as curses programs read it)
// makes it longer for typing Esc and then F3 as Alt-F3 by hand.
constexpr int kEscapeWaitMs = 25;
constexpr int kLongestEscapeWaitMs = 2000;

// Picture frames: at most one per this many milliseconds, or twice what the
// last one took to go out, so that a fade skips frames on a slow terminal
// instead of queueing them.
constexpr int kPictureMinIntervalMs = 40;
// How long a terminal may take to answer the pixel-size questions; one that
// stays silent costs this much at start.
constexpr int kPixelQueryWaitMs = 200;
constexpr int kPictureMaxIntervalMs = 1000;

int EscapeWaitMs() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return kEscapeWaitMs;
  int value = 0;
  std::string_view view(text);
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size()) return kEscapeWaitMs;
  return std::clamp(value, 1, kLongestEscapeWaitMs);
}

PainterCaps MakePainterCaps(const TermCaps& caps) {
  PainterCaps painter;
  painter.colours = caps.colours;
  painter.scroll_region = caps.scroll_region;
  painter.show_cursor = caps.show_cursor;
  painter.hide_cursor = caps.hide_cursor;
  painter.encoding = caps.encoding;
  return painter;
}

}  // namespace

void BuildGrid(const DisplayState& display, CellGrid& grid) {
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      CellLook look = LookOfCell(display, row, column);
      PaintCell& cell = grid[row * kGridColumns + column];
      cell.code = look.glyph;
      cell.style = StyleOf(look);
    }
  }
}

TerminalFrontend::TerminalFrontend(const FrontendOptions& options, TermCaps caps)
    : options_(options),
      caps_(std::move(caps)),
      decoder_(EscapeWaitMs()),
      painter_(MakePainterCaps(caps_)) {
  for (const auto& [sequence, key] : caps_.keys) decoder_.AddSequence(sequence, key);
  if (!caps_.encoding.utf8()) decoder_.SetEightBitCharacters(caps_.encoding.typed());
}

TerminalFrontend::~TerminalFrontend() {
  if (picture_on_screen_) {
    out_.clear();
    picture_->Leave(out_);
    terminal_.Write(out_);
  }
  terminal_.Close();
}

bool TerminalFrontend::Start(std::string& error) {
  if (!terminal_.Open(caps_, caps_.mouse, error)) return false;
  TerminalSize size = terminal_.Size();
  if (size.rows < kGridRows || size.columns < kGridColumns) AskForFullSize(size);
  AskTerminal(size);
  PictureCaps picture_caps = DetectPictureCaps();
  picture_caps.terminal_colours = caps_.colours;
  picture_caps.ascii_only = !caps_.encoding.utf8();
  picture_ = std::make_unique<PicturePainter>(
      ChoosePictureMode(options_.term_graphics, picture_caps), picture_caps);
  Layout();
  return true;
}

int64_t TerminalFrontend::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

// Most terminals open at 80x24: ask for the one more row (xterm's window
// operations; terminals that do not resize ignore it). Whether it worked
// shows only in the size the terminal reports afterwards.
void TerminalFrontend::AskForFullSize(const TerminalSize& size) {
  asked_from_ = size;
  asked_to_.columns = std::max(size.columns, kGridColumns);
  asked_to_.rows = std::max(size.rows, kGridRows);
  asked_resize_ = terminal_.Write(ResizeSequence(asked_to_.columns, asked_to_.rows));
}

// What the terminal may not say through its terminfo entry and the window
// size: its cell in pixels, whether it has the 16 colours, and its title
// where it cannot keep one on a stack. Asked once at start, together.
void TerminalFrontend::AskTerminal(const TerminalSize& size) {
  bool pixels = size.pixel_width <= 0 || size.pixel_height <= 0;
  bool colours = caps_.colours < 16;
  bool title = !caps_.title_stack;
  if (!pixels && !colours && !title) return;
  std::string questions;
  if (pixels) questions += kPixelQuery;
  if (colours) questions += kBrightColourQuery;
  if (title) questions += kTitleQuery;
  questions += kAttributesQuery;
  if (!terminal_.Write(questions)) return;
  PixelReplies replies;
  std::string pending, typed;
  int64_t deadline_ms = NowMs() + kPixelQueryWaitMs;
  for (int64_t now_ms = NowMs(); !replies.done && now_ms < deadline_ms; now_ms = NowMs()) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(deadline_ms - now_ms)) <= 0) continue;
    char bytes[256];
    ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) break;
    TakePixelReplies(std::string_view(bytes, static_cast<size_t>(n)), pending, replies, typed);
  }
  // Keys typed meanwhile are the user's, and so is what no reply finished.
  typed += pending;
  if (!typed.empty()) decoder_.Feed(typed, NowMs());
  CellPixelsFromReplies(replies, size.columns, size.rows, cell_width_, cell_height_);
  // A terminal that tells the colour of bright red draws the bright colours
  // themselves, so they need not be drawn bold (where bold may not brighten).
  if (replies.bright_colours) {
    caps_.colours = 16;
    painter_ = CellPainter(MakePainterCaps(caps_));
  }
  // An empty report is what terminals that keep the title to themselves
  // send: nothing to give back.
  if (replies.title_reported && !replies.title.empty()) title_before_ = replies.title;
}

void TerminalFrontend::Layout() {
  size_ = terminal_.Size();
  if ((size_.pixel_width <= 0 || size_.pixel_height <= 0) && cell_width_ > 0) {
    size_.pixel_width = cell_width_ * size_.columns;
    size_.pixel_height = cell_height_ * size_.rows;
  }
  if (asked_resize_ && !size_restore_added_ && size_.rows == asked_to_.rows &&
      size_.columns == asked_to_.columns) {
    terminal_.AlsoOnRestore(ResizeSequence(asked_from_.columns, asked_from_.rows));
    size_restore_added_ = true;
  }
  bool fits = size_.rows >= kGridRows && size_.columns >= kGridColumns;
  short_ = !fits && size_.rows >= kLeastRows && size_.columns >= kLeastColumns;
  too_small_ = !fits && !short_;
  // One or two rows short, the grid's first row is left out: the title bar,
  // whose text the window title shows instead; with two, ShowText picks the
  // other row to leave out for each screen.
  int top = short_ ? -1 : std::max(0, (size_.rows - kGridRows) / 2);
  painter_.Place(top, std::max(0, (size_.columns - kGridColumns) / 2), size_.rows, size_.columns);
  picture_->Resize(size_);
  picture_on_screen_ = false;
  notice_shown_ = false;
}

void TerminalFrontend::Present(const DisplayState& display) {
  graphics_ = display.graphics && display.vga_pixels != nullptr && display.dac != nullptr;
  if (graphics_) {
    std::copy_n(display.vga_pixels, kVgaPixelBytes, shown_.pixels.begin());
    std::copy_n(display.dac, kDacBytes, shown_.dac.begin());
  } else if (display.text_cells != nullptr) {
    shown_.Take(display);
  } else {
    return;
  }
  have_display_ = true;
  Show();
}

void TerminalFrontend::Show() {
  if (!have_display_ || closed_) return;
  // Below the least size the notice shows, also over a picture.
  if (graphics_ && !too_small_) {
    ShowPicture(NowMs());
    return;
  }
  picture_pending_ = false;
  out_.clear();
  ShowText();
  terminal_.Write(out_);
}

void TerminalFrontend::ShowText() {
  if (picture_on_screen_) {
    picture_->Leave(out_);
    picture_on_screen_ = false;
    painter_.Forget();
  }
  if (too_small_) {
    ShowNotice();
    return;
  }
  CursorLook cursor = CursorOf(shown_.state);
  if (short_) {
    ShowTitle();
    int top = ShortScreenTop(shown_.text.data(), size_.rows, cursor.shown, cursor.row);
    if (top != painter_.top()) painter_.Place(top, painter_.left(), size_.rows, size_.columns);
  }
  BuildGrid(shown_.state, grid_);
  painter_.Paint(grid_, out_);
  painter_.PlaceCursor(cursor.shown, cursor.row, cursor.column, out_);
}

void TerminalFrontend::ShowNotice() {
  if (notice_shown_) return;
  out_ += "\x1b[0m\x1b[H\x1b[2J";
  if (!caps_.encoding.utf8()) out_ += kLineDrawingOff;
  std::vector<std::string> lines =
      SmallTerminalNotice(size_.columns, size_.rows, caps_.inside_tmux);
  for (size_t row = 0; row < lines.size(); ++row) {
    out_ += "\x1b[" + std::to_string(row + 1) + ";1H" + caps_.encoding.Text(lines[row]);
  }
  out_ += caps_.hide_cursor;
  painter_.Forget();
  notice_shown_ = true;
}

void TerminalFrontend::ShowTitle() {
  // The title is set only where it can be given back at the end: from the
  // terminal's title stack, else as the terminal reported it. Elsewhere
  // (st, screen) the title bar's row is not shown at all.
  if (!caps_.title_stack && title_before_.empty()) return;
  std::string title = TitleOfRow(shown_.text.data());
  if (title == title_) return;
  if (!title_pushed_) {
    if (caps_.title_stack) {
      out_ += kPushTitle;
      terminal_.AlsoOnRestore(kPopTitle);
    } else {
      terminal_.AlsoOnRestore(SetTitleSequence(title_before_));
    }
    title_pushed_ = true;
  }
  out_ += SetTitleSequence(caps_.encoding.Text(title));
  title_ = title;
}

void TerminalFrontend::ShowPicture(int64_t now_ms) {
  if (now_ms - picture_shown_ms_ < picture_interval_ms_) {
    picture_pending_ = true;  // shown when the interval is over, if still the newest
    return;
  }
  out_.clear();
  if (!picture_on_screen_) painter_.Forget();
  picture_->Render(shown_.pixels.data(), shown_.dac.data(), out_);
  out_ += caps_.hide_cursor;
  terminal_.Write(out_);
  picture_on_screen_ = true;
  picture_pending_ = false;
  int64_t done_ms = NowMs();
  picture_interval_ms_ = std::clamp(static_cast<int>(2 * (done_ms - now_ms)), kPictureMinIntervalMs,
                                    kPictureMaxIntervalMs);
  picture_shown_ms_ = done_ms;
}

void TerminalFrontend::HandleSignals() {
  uint32_t signals = terminal_.TakeSignals();
  // Reattached to another terminal, screen's window learns it only by the
  // size: the mouse asked of the terminal outside is asked again.
  if ((signals & kSignalContinued) || ((signals & kSignalResized) && caps_.inside_screen)) {
    terminal_.Reenter();
  }
  if (signals != 0) {
    // Draw everything again, also when the size stayed: that is how a
    // garbled screen is mended.
    Layout();
    Show();
  }
}

void TerminalFrontend::Queue(const TermInput& input) {
  InputEvent event;
  switch (input.kind) {
    case TermInput::Kind::Closed:
      closed_ = true;
      return;
    case TermInput::Kind::Key:
      // Under the notice of a too small terminal Esc quits, as it says:
      // what the program would do with it cannot be seen.
      if (too_small_ && input.ascii == 27) {
        event.kind = InputEvent::Kind::Quit;
        break;
      }
      event.kind = InputEvent::Kind::Key;
      event.ascii = input.ascii;
      event.scan = input.scan;
      event.ctrl_break = input.ctrl_break;
      break;
    case TermInput::Kind::Mouse: {
      GridArea area;
      area.first_row = std::max(0, -painter_.top());
      area.last_row = std::min(kGridRows, size_.rows - painter_.top()) - 1;
      area.columns = std::min(kGridColumns, size_.columns - painter_.left());
      if (too_small_) return;
      std::optional<GridPointer> seen = pointer_.Take(
          {input.column - 1 - painter_.left(), input.row - 1 - painter_.top(), input.buttons},
          area);
      if (!seen) return;
      event.kind = InputEvent::Kind::Mouse;
      event.mouse_x = static_cast<uint16_t>(seen->column * 8);  // driver units: 8 per cell
      event.mouse_y = static_cast<uint16_t>(seen->row * 8);
      event.buttons = seen->buttons;
      break;
    }
  }
  queue_.Push(event);
}

void TerminalFrontend::Decode(int64_t now_ms) {
  TermInput input;
  while (decoder_.Next(input, now_ms)) Queue(input);
}

bool TerminalFrontend::WaitEvent(InputEvent& event, int timeout_ms) {
  // Without a deadline only input, a signal, a quit request or our own
  // timers (the escape wait, a skipped picture frame) end the wait.
  bool forever = timeout_ms < 0;
  int64_t deadline_ms = NowMs() + std::max(0, timeout_ms);
  bool polled = false;
  for (;;) {
    int64_t now_ms = NowMs();
    if (picture_pending_ && !too_small_ && now_ms - picture_shown_ms_ >= picture_interval_ms_) {
      ShowPicture(now_ms);
    }
    Decode(now_ms);
    if (queue_.Take(event)) return true;
    if (closed_) {
      event = InputEvent{};
      event.kind = InputEvent::Kind::Quit;
      return true;
    }
    if (polled && !forever && now_ms >= deadline_ms) return false;
    int wait_ms = forever ? -1 : static_cast<int>(std::max<int64_t>(0, deadline_ms - now_ms));
    wait_ms = SoonerTimeoutMs(wait_ms, decoder_.MsUntilTimeout(now_ms));
    if (picture_pending_) {
      int64_t due_ms = picture_shown_ms_ + picture_interval_ms_ - now_ms;
      wait_ms = SoonerTimeoutMs(wait_ms, static_cast<int>(std::max<int64_t>(0, due_ms)));
    }
    if (!Poll(wait_ms)) return false;
    polled = true;
  }
}

// Waits for input or a signal and takes what came; false when a signal
// interrupted the wait, so that the platform can look at a quit request.
bool TerminalFrontend::Poll(int wait_ms) {
  // A descriptor of -1 is left out by poll.
  pollfd fds[3] = {
      {STDIN_FILENO, POLLIN, 0}, {terminal_.signal_fd(), POLLIN, 0}, {QuitRequestFd(), POLLIN, 0}};
  int ready = poll(fds, 3, wait_ms);
  if (ready < 0) {
    if (errno == EINTR) HandleSignals();
    return false;
  }
  if (fds[1].revents & POLLIN) HandleSignals();
  if (fds[2].revents & POLLIN) return false;  // the platform takes the request
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char bytes[4096];
    ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)), NowMs());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      closed_ = true;  // the terminal went away
    }
  }
  return true;
}

void TerminalFrontend::Bell() {
  terminal_.Write("\a");
}

std::unique_ptr<Frontend> MakeTerminal(const FrontendOptions& options, std::string& error) {
  TermCaps caps;
  if (!LoadTermCaps(caps, error)) return nullptr;
  auto frontend = std::make_unique<TerminalFrontend>(options, std::move(caps));
  if (!frontend->Start(error)) return nullptr;
  return frontend;
}

}  // namespace platform::terminal
