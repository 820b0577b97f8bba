// The terminal frontend: the emulated PC's screen in any UTF-8 terminal of
// at least 80x25 (or 80x24 and 80x23, without the title bar's row), keys and mouse
// from it, pictures through libchafa.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cell_painter.h"
#include "frontends/event_queue.h"
#include "frontends/frontends.h"
#include "key_decoder.h"
#include "picture_painter.h"
#include "pixel_query.h"
#include "platform/frontend.h"
#include "pointer_area.h"
#include "short_terminal.h"
#include "term_caps.h"
#include "terminal.h"

namespace platform::terminal {

// Builds the cells a terminal shows for a text display: the attribute as the
// adapter decodes it, the pointer as an inverted cell.
void BuildGrid(const DisplayState& display, CellGrid& grid);

class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend(const FrontendOptions& options, TermCaps caps);
  ~TerminalFrontend() override;
  bool Start(std::string& error);

  void Present(const DisplayState& display) override;
  bool WaitEvent(InputEvent& event, int timeout_ms) override;
  void Bell() override;
  bool HasPointer() const override { return caps_.mouse; }
  bool OwnsTerminal() const override { return true; }

 private:
  int64_t NowMs() const;
  void AskForFullSize(const TerminalSize& size);
  void AskTerminal(const TerminalSize& size);
  void Layout();
  void ShowNotice();
  void ShowTitle();
  void Show();
  void ShowText();
  void ShowPicture(int64_t now_ms);
  void HandleSignals();
  bool Poll(int wait_ms);
  void Decode(int64_t now_ms);
  void Queue(const TermInput& input);

  FrontendOptions options_;
  TermCaps caps_;
  Terminal terminal_;
  KeyDecoder decoder_;
  CellPainter painter_;
  PointerArea pointer_;
  std::unique_ptr<PicturePainter> picture_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

  // The last display, copied: the terminal can ask for it again (resize).
  // A picture leaves the text it replaced as it was.
  bool have_display_ = false;
  bool graphics_ = false;
  DisplayCopy shown_;

  TerminalSize size_;
  bool too_small_ = false;
  bool short_ = false;                    // 23 or 24 rows: grid row 1 goes to the window title
  std::string title_;                     // the window title set last
  bool title_pushed_ = false;             // the way back to the title before is in place
  std::string title_before_;              // as the terminal reported it
  int cell_width_ = 0, cell_height_ = 0;  // pixels, when the terminal answered
  // The resize the frontend asked for, from what size; the old size is put
  // back at the end once the terminal really took the new one.
  bool asked_resize_ = false, size_restore_added_ = false;
  TerminalSize asked_from_, asked_to_;
  bool notice_shown_ = false;
  bool picture_on_screen_ = false;
  bool picture_pending_ = false;  // a newer picture state than the one shown
  int64_t picture_shown_ms_ = -1000000;
  int picture_interval_ms_ = 40;
  CellGrid grid_{};
  std::string out_;
  EventQueue queue_;
  bool closed_ = false;  // the terminal hung up
};

// The terminal frontend itself, for the module's entry and for the tests
// that link it directly (the reader loads it through MakeTerminalFrontend).
std::unique_ptr<Frontend> MakeTerminal(const FrontendOptions& options, std::string& error);

}  // namespace platform::terminal
