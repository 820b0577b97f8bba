// The browser frontend: a canvas, the page's key and pointer events, Web
// Audio. The reader's polling loops run unchanged; where the native
// frontends block in the kernel, this one hands the browser its thread back
// (Asyncify) until the page reports an event or the deadline passes.
#include <emscripten.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frontends/event_queue.h"
#include "frontends/frontends.h"
#include "frontends/pointer_position.h"
#include "frontends/render.h"
#include "platform/codepage.h"
#include "web_article.h"
#include "web_frame.h"
#include "web_key_use.h"
#include "web_keys.h"
#include "web_screen_text.h"

// What the page provides (page/library_zara10.js).
extern "C" {
void zara10_page_configure(int width, int height, int four_thirds, int scale);
// count frames of width x height, one after the other: the phases of what
// blinks, each shown for step 70 Hz frames from frame first on, in turn;
// now is the frame the display was taken at.
void zara10_page_present(const uint8_t* rgba, int width, int height, int count, int step,
                         double first, double now);
void zara10_page_bell(int frequency_hz, int duration_ms);
int zara10_page_wait(int timeout_ms);  // asynchronous: 1 when the page woke it
void zara10_page_yield();              // asynchronous: one turn of the browser's event loop
// Asynchronous: until the file the reader is about to open is in its file
// system, or known not to come (fetched on demand, or brought up to date
// from the browser's storage).
void zara10_page_file(const char* dos_path);
// What the text screen says (web_screen_text.h), when that changed.
void zara10_page_screen(const char* lines, const uint8_t* attributes, int graphics, int cursor_row,
                        int cursor_column, int pointer);
// Where the reader is (frontend.h's ShownPlace, its titles as UTF-8), and
// what it has just done (ShownNotice).
void zara10_page_place(int kind, int level, int menu, int entry, int position, int line,
                       const char* title, const char* menu_title);
void zara10_page_notice(int notice, int number);
// The article the reader opened (web_article.h), or null when it closed it;
// then the line its page begins with, whenever that moved.
void zara10_page_article(const char* json);
void zara10_page_article_line(int line);
}

namespace platform {
namespace {

EventQueue queue;

void Enqueue(const InputEvent& event) {
  queue.Push(event);
}

class WebFrontend : public Frontend {
 public:
  explicit WebFrontend(const FrontendOptions& options)
      : cell_width_(options.cell_width), four_thirds_(options.four_thirds) {
    // The canvas holds the 4:3 shape itself, its lines already even.
    zara10_page_configure(web::FrameWidth(cell_width_), web::FrameHeight(cell_width_, four_thirds_),
                          four_thirds_ ? 1 : 0, options.scale);
  }
  ~WebFrontend() override;

  void Present(const DisplayState& display) override {
    ShowArticle(display.document);
    if (canvas_shown_) {
      Paint(display);
    } else {
      held_.Take(display);
      held_stale_ = true;
    }
    if (web::TakeScreenText(display, text_)) {
      zara10_page_screen(text_.lines.c_str(), text_.attributes, text_.graphics ? 1 : 0,
                         text_.cursor_row, text_.cursor_column, text_.pointer ? 1 : 0);
    }
  }

  bool WaitEvent(InputEvent& event, int timeout_ms) override {
    if (queue.Empty()) {
      // Even a poll that may not wait lets the page run: its events arrive
      // only between two turns of the browser's loop.
      if (timeout_ms == 0) {
        zara10_page_yield();
      } else {
        zara10_page_wait(timeout_ms);
      }
    }
    return queue.Take(event);
  }

  void Bell() override { zara10_page_bell(kBellFrequencyHz, kBellDurationMs); }
  void ShowPlace(const ShownPlace& place) override {
    std::string title(place.title), menu_title(place.menu_title);
    zara10_page_place(static_cast<int>(place.kind), place.level, place.menu, place.entry,
                      place.position, place.line, title.c_str(), menu_title.c_str());
  }
  void TellNotice(ShownNotice notice, int number) override {
    zara10_page_notice(static_cast<int>(notice), number);
  }
  bool HasPointer() const override { return true; }
  void PrepareFile(std::string_view dos_path) override {
    std::string path(dos_path);
    zara10_page_file(path.c_str());
  }

  // While the page shows something else in the canvas's place (its reading
  // view), the screen is kept and painted only once the canvas is back.
  void ShowCanvas(bool shown) {
    canvas_shown_ = shown;
    if (shown && held_stale_) {
      held_stale_ = false;
      Paint(held_.state);
    }
  }

 private:
  // What blinks (the cursor, blinking cells) is drawn by the page from the
  // phases rendered here, on a timer of its own: the reader is not woken
  // for a blink.
  void Paint(const DisplayState& display) {
    web::BlinkPhases phases = web::PhasesOf(display);
    DisplayState phase = display;
    phases_.clear();
    for (int i = 0; i < phases.count; ++i) {
      phase.frame = phases.first + static_cast<uint64_t>(i) * phases.step;
      web::RenderFrame(phase, cell_width_, four_thirds_, frame_);
      phases_.insert(phases_.end(), frame_.rgba.begin(), frame_.rgba.end());
    }
    zara10_page_present(phases_.data(), frame_.width, frame_.height, phases.count,
                        static_cast<int>(phases.step), static_cast<double>(phases.first),
                        static_cast<double>(display.frame));
  }

  // Before the screen, so that what reads the screen knows the article.
  void ShowArticle(const ShownDocument& document) {
    if (document.serial != article_serial_) {
      article_serial_ = document.serial;
      article_line_ = 0;
      zara10_page_article(document.serial != 0 ? web::ArticleJson(document).c_str() : nullptr);
    }
    if (document.serial != 0 && document.top_line != article_line_) {
      article_line_ = document.top_line;
      zara10_page_article_line(article_line_);
    }
  }

  int cell_width_;
  bool four_thirds_;
  web::Frame frame_;
  std::vector<uint8_t> phases_;
  web::ScreenText text_;
  uint32_t article_serial_ = 0;
  int32_t article_line_ = 0;
  bool canvas_shown_ = true;
  bool held_stale_ = false;
  DisplayCopy held_;
};

// For the page's calls: the frontend of the running reader.
WebFrontend* shown_frontend = nullptr;

WebFrontend::~WebFrontend() {
  if (shown_frontend == this) shown_frontend = nullptr;
}

}  // namespace

std::unique_ptr<Frontend> MakeWebFrontend(const FrontendOptions& options, std::string&) {
  queue.Clear();
  auto frontend = std::make_unique<WebFrontend>(options);
  shown_frontend = frontend.get();
  return frontend;
}

}  // namespace platform

// What the page calls from its event handlers, also while the reader waits.
extern "C" {

// Every key a PC keyboard has goes to the reader, as on a PC. 1 when the
// reader acts on it: the page then keeps it from the browser; the browser
// does what it always does with the others (F5, Tab, Ctrl-L ...).
EMSCRIPTEN_KEEPALIVE int zara10_web_key(const char* code, const char* key, int modifiers) {
  std::optional<platform::InputEvent> event =
      platform::web::KeyFromDom(code, key, static_cast<uint8_t>(modifiers));
  if (!event) return 0;
  platform::Enqueue(*event);
  return platform::web::ReaderUsesKey(*event) ? 1 : 0;
}

// A pointer at (x, y) over the canvas, whose box is width x height, in the
// page's CSS pixels; buttons bit 0 left, bit 1 right.
EMSCRIPTEN_KEEPALIVE void zara10_web_mouse(double x, double y, double width, double height,
                                           int buttons) {
  platform::DriverPosition position = platform::PointerToDriver(x, y, width, height);
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Mouse;
  event.mouse_x = position.x;
  event.mouse_y = position.y;
  event.buttons = static_cast<uint8_t>(buttons & 3);
  platform::Enqueue(event);
}

// Closing or reloading the tab while the reader waits for input: the quit
// request arrives as the next event.
EMSCRIPTEN_KEEPALIVE void zara10_web_quit() {
  platform::InputEvent event;
  event.kind = platform::InputEvent::Kind::Quit;
  platform::Enqueue(event);
}

// Closing or reloading the tab while the reader sleeps inside a fade or a
// retrace wait, which the page cannot end early: the shutdown runs now,
// from here, and the reader never resumes.
EMSCRIPTEN_KEEPALIVE void zara10_web_quit_now() {
  platform::QuitNow();
}

// The page's reading view takes the canvas's place (0) or gives it back (1).
EMSCRIPTEN_KEEPALIVE void zara10_web_canvas_shown(int shown) {
  if (platform::shown_frontend) platform::shown_frontend->ShowCanvas(shown != 0);
}

// The page is hidden (and may be discarded without another word) or goes
// into the back-forward cache: the reader's files are saved now, and it
// goes on where it was.
EMSCRIPTEN_KEEPALIVE void zara10_web_checkpoint() {
  platform::CheckpointNow();
}

}  // extern "C"

// The printer's bytes as text for people, as --printer-encoding=utf-8
// writes them. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zara10_web_printer_text(const uint8_t* bytes,
                                                                    int count) {
  static std::string text;
  text = platform::PrinterBytesToUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)));
  return text.c_str();
}
