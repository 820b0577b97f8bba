// A real X server (Xvfb, started through xvfb-run) for the length of a
// test, and the tools that work a window on it: xdotool for keys and the
// mouse, xwd and ImageMagick for a screenshot, an X client message for
// closing.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// 8-bit RGB pixels, as a PPM holds them.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool empty() const { return width == 0; }
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Any image file ImageMagick reads (PNG, XWD), as pixels.
Picture ReadPicture(const std::string& path);
// The number of pixels that differ; -1 when the sizes differ.
long DifferentPixels(const Picture& a, const Picture& b);
// The window-sized picture of an image scaled up by whole numbers and
// centred in a black window, as the window frontend shows it.
Picture Scaled(const Picture& image, int scale_x, int scale_y, int window_width, int window_height);
// A headless shot as a window or a page presents it at width x height, by
// the one derivation of frontends/monitor.h (the monitor frame, then area
// resampling).
Picture Presented(const Picture& shot, int cell_width, int width, int height);

class XServer {
 public:
  // Starts Xvfb on a free display number and points DISPLAY and XAUTHORITY
  // of this process (and so of every program it starts) at it.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }
  // Ends the server now, as a crash or the end of a session would.
  void Stop();

 private:
  pid_t runner_ = -1;  // xvfb-run
  pid_t holder_ = -1;  // the command it runs while the server lives
  std::string info_dir_;
  std::string display_;
  std::string error_;
};

// A program running in the background; ended (TERM, then KILL) at the end.
class Background {
 public:
  Background(const std::vector<std::string>& argv, const std::string& cwd = "");
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the program to end; false when it still runs after timeout_ms.
  bool WaitExit(int timeout_ms);
  int exit_code() const { return exit_code_; }
  std::string Stdout() const;
  std::string Stderr() const;

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
  std::string out_path_, err_path_;
};

// The id of the visible window of a process, "" when none shows up in time.
std::string FindWindow(pid_t pid, int timeout_ms);
// xdotool with these arguments; true on success.
bool Xdotool(const std::vector<std::string>& args);
// The window's content now (xwd, converted by ImageMagick).
Picture CaptureWindow(const std::string& window);
// Captures until the window shows the expected picture or timeout_ms
// passes; returns the last capture.
Picture WaitForPicture(const std::string& window, const Picture& expected, int timeout_ms);
// Asks the window to close, as a window manager's close button does.
bool CloseWindow(const std::string& window);
// The window's size.
bool WindowSize(const std::string& window, int& width, int& height);

}  // namespace test
