// The window frontend: the emulated PC's screen in an SDL2 window, its
// keyboard and mouse fed back in, its bell through SDL audio.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "frontends/event_queue.h"
#include "frontends/frontend_module.h"
#include "frontends/monitor.h"
#include "frontends/render.h"
#include "sdl_bell.h"
#include "sdl_keys.h"
#include "sdl_surface.h"
#include "sdl_x11.h"
#include "window_frame_log.h"
#include "window_frontend.h"
#include "window_layout.h"
#include "window_quit_wake.h"

namespace platform {
namespace {

// SDL as a whole: quit last, once the window and the audio are gone.
struct SdlSystem {
  SdlSystem() = default;
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;
  ~SdlSystem() {
    if (!window::DisplayLost()) SDL_Quit();
  }
};

struct WindowDestroy {
  void operator()(SDL_Window* window) const {
    if (!window::DisplayLost()) SDL_DestroyWindow(window);
  }
};

class WindowFrontend : public Frontend {
 public:
  WindowFrontend(std::unique_ptr<SdlSystem> system,
                 std::unique_ptr<SDL_Window, WindowDestroy> window, int cell_width,
                 bool four_thirds)
      : system_(std::move(system)),
        window_(std::move(window)),
        cell_width_(cell_width),
        four_thirds_(four_thirds),
        wake_event_(SDL_RegisterEvents(1)),
        quit_wake_(wake_event_) {}

  void Present(const DisplayState& display) override;
  bool WaitEvent(InputEvent& event, int timeout_ms) override;
  void Bell() override { bell_.Ring(); }
  bool HasPointer() const override { return true; }
  bool DrawsBlink() const override { return true; }

 private:
  window::FrameShape Frame() const;
  window::Rect Content() const;
  void DrawAll();
  void DrawRows(int first_row, int end_row);
  void Handle(const SDL_Event& event);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleWindow(const SDL_WindowEvent& window);
  void PushMouse(int window_x, int window_y);
  bool TakePending(InputEvent& event);

  // Declared first, destroyed last.
  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<SDL_Window, WindowDestroy> window_;
  int cell_width_;
  bool four_thirds_;     // --aspect=4:3
  uint32_t wake_event_;  // pushed by quit_wake_: the wait ends, no input came
  window::QuitWake quit_wake_;
  // The display as last presented, in copies of our own: the platform's
  // pointers are only good until the next call into it.
  DisplayCopy shown_;
  bool graphics_ = false;
  RgbImage image_;  // what the window shows, before scaling
  window::Bell bell_;
  window::FrameLog frame_log_;
  EventQueue pending_;
  uint8_t buttons_ = 0;
};

window::FrameShape WindowFrontend::Frame() const {
  // A picture fills the text's frame, as on the monitor.
  return window::TextFrame(cell_width_, four_thirds_);
}

window::Rect WindowFrontend::Content() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return window::ContentRect(width, height, Frame());
}

void WindowFrontend::Present(const DisplayState& display) {
  if (window::DisplayLost()) return;  // the shutdown after a lost display
  shown_.Take(display);
  RgbImage next = RenderMonitor(shown_.state, cell_width_);
  bool mode_changed = display.graphics != graphics_ || next.width != image_.width;
  graphics_ = display.graphics;
  window::RowRange changed = window::ChangedRows(image_, next);
  image_ = std::move(next);
  if (mode_changed) {
    DrawAll();
  } else if (changed.first != changed.end) {
    // A blink or one changed line costs a band of the window, not all of it.
    DrawRows(changed.first, changed.end);
  }
}

void WindowFrontend::DrawAll() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  window::BlitRows(image_, 0, image_.height, window::ContentRect(surface->w, surface->h, Frame()),
                   surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_.get());
  frame_log_.FramePresented();
}

void WindowFrontend::DrawRows(int first_row, int end_row) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) return;
  window::Rect content = window::ContentRect(surface->w, surface->h, Frame());
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  window::BlitRows(image_, first_row, end_row, content, surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  RowSpan rows = TargetRows(first_row, end_row, image_.height, content.height);
  SDL_Rect band{content.x, content.y + rows.first, content.width, rows.end - rows.first};
  SDL_Rect whole{0, 0, surface->w, surface->h};
  if (SDL_IntersectRect(&band, &whole, &band))
    SDL_UpdateWindowSurfaceRects(window_.get(), &band, 1);
  frame_log_.FramePresented();
}

bool WindowFrontend::WaitEvent(InputEvent& event, int timeout_ms) {
  if (window::DisplayLost()) return false;
  bell_.Tick();
  if (TakePending(event)) return true;
  // An open audio device is closed soon after its beep, not at the next key.
  timeout_ms = SoonerTimeoutMs(timeout_ms, bell_.MsUntilTick());
  uint64_t deadline_ms = SDL_GetTicks64() + static_cast<uint64_t>(std::max(timeout_ms, 0));
  for (;;) {
    SDL_Event sdl_event;
    uint64_t now_ms = SDL_GetTicks64();
    bool got = timeout_ms < 0 ? SDL_WaitEvent(&sdl_event)
               : now_ms < deadline_ms
                   ? SDL_WaitEventTimeout(&sdl_event, static_cast<int>(deadline_ms - now_ms))
                   : SDL_PollEvent(&sdl_event);
    if (!got || sdl_event.type == wake_event_) return false;
    Handle(sdl_event);
    if (TakePending(event)) return true;
  }
}

bool WindowFrontend::TakePending(InputEvent& event) {
  if (!pending_.Take(event)) return false;
  // Events already queued (keys typed together, a button with its motion)
  // are taken by the platform before the program goes on.
  SDL_PumpEvents();
  event.more =
      event.more || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
  return true;
}

void WindowFrontend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      pending_.Push(InputEvent{.kind = InputEvent::Kind::Quit});
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_KEYDOWN:
      frame_log_.KeyTaken();
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if (window::TextWanted(static_cast<uint16_t>(SDL_GetModState()))) {
        for (const InputEvent& key : window::TextKeys(event.text.text)) pending_.Push(key);
      }
      break;
    case SDL_MOUSEMOTION:
      PushMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint8_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                    : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                              : 0;
      if (!bit) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttons_ |= bit;
      } else {
        buttons_ &= static_cast<uint8_t>(~bit);
      }
      PushMouse(event.button.x, event.button.y);
      break;
    }
    default:
      break;
  }
}

void WindowFrontend::HandleKey(const SDL_KeyboardEvent& key) {
  if (key.keysym.scancode == SDL_SCANCODE_F11) {
    if (!key.repeat) {
      bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return;
  }
  if (auto bios = window::KeyFromSdl(key.keysym.scancode, key.keysym.sym, key.keysym.mod)) {
    pending_.Push(*bios);
  }
}

void WindowFrontend::HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      pending_.Push(InputEvent{.kind = InputEvent::Kind::Quit});
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
      DrawAll();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The button-up may go to another window: let go of what is held.
      if (buttons_) {
        buttons_ = 0;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        PushMouse(x, y);
      }
      break;
    default:
      break;
  }
}

void WindowFrontend::PushMouse(int window_x, int window_y) {
  DriverPosition position = window::WindowToDriver(window_x, window_y, Content());
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.mouse_x = position.x;
  event.mouse_y = position.y;
  event.buttons = buttons_;
  pending_.Push(event);
}

// The video drivers of the display servers that are there. Left alone, SDL
// would go on to others (the console's framebuffer among them) that do not
// make a window.
std::vector<const char*> VideoDrivers() {
  std::vector<const char*> drivers;
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) {
    drivers.push_back(chosen);
    return drivers;
  }
  if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11) drivers.push_back("x11");
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
    drivers.push_back("wayland");
  return drivers;
}

bool InitVideo(std::string& error) {
  std::vector<const char*> drivers = VideoDrivers();
  if (drivers.empty()) {
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  for (const char* driver : drivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot open the display: ") + SDL_GetError();
  }
  return false;
}

}  // namespace

namespace window {

std::unique_ptr<Frontend> MakeWindow(const FrontendOptions& options, std::string& error) {
  // The platform has its own SIGTERM/SIGHUP handling; an idle reader may
  // let the screen saver start.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  window::InstallXErrorHandlers();
  auto system = std::make_unique<SdlSystem>();  // whatever fails, SDL is quit
  if (!InitVideo(error)) return nullptr;
  // On X11 the window surface goes straight to the server (shared memory);
  // the default would start an OpenGL renderer, which under a software GL
  // costs threads and tens of megabytes for nothing.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  int cell_width = options.cell_width == 8 ? 8 : 9;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  bool four_thirds = options.four_thirds;
  int scale = window::ChooseScale(options.scale, desktop.w, desktop.h, cell_width, four_thirds);
  window::FrameShape frame = window::TextFrame(cell_width, four_thirds);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SDL_Window, WindowDestroy> window(
      SDL_CreateWindow("zara10", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       frame.width * scale, frame.height * scale, flags));
  if (!window || !SDL_GetWindowSurface(window.get())) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), frame.width, frame.height);
  // The program's pointer is the driver's inverted cell; the system's own
  // would be a second one.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return std::make_unique<WindowFrontend>(std::move(system), std::move(window), cell_width,
                                          four_thirds);
}

}  // namespace window
}  // namespace platform
