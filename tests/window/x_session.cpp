/*
 * Starts an X server and drives a program's window on it through child processes and Xlib. The
 * server must come up first, since it sets the DISPLAY and XAUTHORITY that later children and
 * XOpenDisplay inherit. A test then runs its program in the background, finds the window by
 * process id, and passes that id as text to the capture, size and close calls. Screenshots come
 * back as RGB pictures, parsed from PPM and compared pixel by pixel with an expected one. Child
 * output goes to temporary files, which the owning objects remove when destroyed.
 */
#include "window/x_session.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/harness.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kConvert = "/usr/bin/convert-im6.q16";
constexpr const char* kXdotool = "/usr/bin/xdotool";

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Before(Clock::time_point deadline) {
  return Clock::now() < deadline;
}

Clock::time_point After(int ms) {
  return Clock::now() + std::chrono::milliseconds(ms);
}

// P6 header fields are separated by white space and may carry comments.
bool ReadPpmNumber(const std::string& data, size_t& pos, int& value) {
  while (pos < data.size()) {
    if (data[pos] == '#') {
      while (pos < data.size() && data[pos] != '\n') ++pos;
    } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
      ++pos;
    } else {
      break;
    }
  }
  size_t start = pos;
  while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos]))) ++pos;
  // Without a digit value stays untouched; on success pos rests on the byte right after the
  // number, which ParsePpm counts on when it skips one white space.
  if (start == pos) return false;
  value = std::stoi(data.substr(start, pos - start));
  return true;
}

Picture ParsePpm(const std::string& data) {
  Picture picture;
  if (data.compare(0, 2, "P6") != 0) return picture;
  size_t pos = 2;
  int width = 0, height = 0, max_value = 0;
  if (!ReadPpmNumber(data, pos, width) || !ReadPpmNumber(data, pos, height) ||
      !ReadPpmNumber(data, pos, max_value) || max_value != 255) {
    return picture;
  }
  ++pos;  // the single white space after the header
  // 320x200 needs 192000 bytes; fewer give an empty picture, and bytes beyond that are ignored.
  size_t bytes = static_cast<size_t>(width) * height * 3;
  if (data.size() < pos + bytes) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(data.begin() + static_cast<long>(pos),
                     data.begin() + static_cast<long>(pos + bytes));
  return picture;
}

// The process id keeps test processes running side by side apart; within one process the same name
// gives the same path.
std::string TempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("zara10-x-" + std::to_string(getpid()) + "-" + name))
      .string();
}

// Runs in the forked child, so failure leaves by _exit: exit would flush stdio buffers and run
// exit handlers copied from the parent.
void RedirectOrDie(const std::string& path, int fd) {
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) _exit(126);
  dup2(file, fd);
  close(file);
}

// Returns at once in the parent; a program that cannot be run shows only later, as exit code 127.
// execv searches no PATH, so argv[0] must be a path.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::string& err_path, const std::string& out_path = "") {
  pid_t pid = fork();
  // Also taken when fork fails, so callers get -1 and must check for a positive id.
  if (pid != 0) return pid;
  RedirectOrDie(out_path.empty() ? "/dev/null" : out_path, 1);
  RedirectOrDie(err_path.empty() ? "/dev/null" : err_path, 2);
  int null_in = open("/dev/null", O_RDONLY);
  dup2(null_in, 0);
  // Comes after the redirections, so relative output paths still resolve against the parent's
  // directory.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The path may carry an ImageMagick format prefix, as CaptureWindow's does. Depth 8 yields the
// maximum value 255 that ParsePpm insists on.
Picture ReadPicture(const std::string& path) {
  RunResult converted = RunProgram({kConvert, path, "-depth", "8", "ppm:-"});
  if (converted.exit_code != 0) return {};
  return ParsePpm(converted.out);
}

// Two empty pictures count as equal, so a failed capture gives -1 only against an expected picture
// that has a size.
long DifferentPixels(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long different = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
      ++different;
  }
  return different;
}

// The scaled image must fit the window, as nothing is clipped. For 320x200 at 4 by 5 in 1600x1200
// the image covers 1280x1000 and starts at (160, 100).
Picture Scaled(const Picture& image, int scale_x, int scale_y, int window_width,
               int window_height) {
  Picture out;
  out.width = window_width;
  out.height = window_height;
  out.rgb.assign(static_cast<size_t>(window_width) * window_height * 3, 0);
  int x0 = (window_width - image.width * scale_x) / 2;
  int y0 = (window_height - image.height * scale_y) / 2;
  for (int y = 0; y < image.height * scale_y; ++y) {
    for (int x = 0; x < image.width * scale_x; ++x) {
      const uint8_t* from = image.At(x / scale_x, y / scale_y);
      uint8_t* to = &out.rgb[(static_cast<size_t>(y0 + y) * window_width + x0 + x) * 3];
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
  }
  return out;
}

XServer::XServer() {
  info_dir_ = TempPath("server");
  fs::create_directories(info_dir_);
  std::string info = info_dir_ + "/info";
  // -noreset: an X server left by its last client resets itself, refusing
  // connections meanwhile and forgetting its keyboard layout; tests whose
  // tools come and go would then see either.
  // The command xvfb-run runs reports where the server is and then stays
  // while this process lives; when it ends, xvfb-run stops the server. So
  // a test process that dies any way at all leaves no server behind.
  std::string report =
      "printf '%s %s %s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$$\" > \"$0.tmp\" && "
      "mv \"$0.tmp\" \"$0\" && while kill -0 \"$1\" 2>/dev/null; do sleep 0.5; done";
  // In the script info becomes $0 and this process's id $1. It writes a temporary name and renames
  // it, so the loop below never reads half a report.
  runner_ = Spawn({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1600x1200x24 -noreset", "/bin/sh",
                   "-c", report, info, std::to_string(getpid())},
                  "", info_dir_ + "/xvfb-run.err");
  for (auto deadline = After(30000); Before(deadline); Sleep(50)) {
    std::ifstream in(info);
    std::string display, authority;
    if (in >> display >> authority >> holder_) {
      display_ = display;
      setenv("DISPLAY", display.c_str(), 1);
      setenv("XAUTHORITY", authority.c_str(), 1);
      return;
    }
    int status = 0;
    if (waitpid(runner_, &status, WNOHANG) == runner_) {
      // Already reaped here, so Stop must not wait for it again.
      runner_ = -1;
      break;
    }
  }
  error_ = "Xvfb did not start: " + FileText(info_dir_ + "/xvfb-run.err");
}

void XServer::Stop() {
  // Ending the command makes xvfb-run stop the server and exit, which the wait below sees through.
  if (holder_ > 0) kill(holder_, SIGTERM);
  if (runner_ > 0) {
    int status = 0;
    waitpid(runner_, &status, 0);
  }
  // Makes a second call, such as the destructor's, do nothing. display_ stays set, so ok() tells
  // that the server started, not that it still runs.
  holder_ = runner_ = -1;
}

XServer::~XServer() {
  Stop();
  unsetenv("DISPLAY");
  unsetenv("XAUTHORITY");
  std::error_code ignored;
  fs::remove_all(info_dir_, ignored);
}

Background::Background(const std::vector<std::string>& argv, const std::string& cwd) {
  // The address tells apart objects alive at the same time in this process.
  std::string name = "bg-" + std::to_string(reinterpret_cast<uintptr_t>(this));
  out_path_ = TempPath(name + ".out");
  err_path_ = TempPath(name + ".err");
  pid_ = Spawn(argv, cwd, err_path_, out_path_);
}

Background::~Background() {
  // Once reaped, the id may belong to another process, so it must not be signalled.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!WaitExit(3000)) {
      kill(pid_, SIGKILL);
      WaitExit(3000);
    }
  }
  std::error_code ignored;
  fs::remove(out_path_, ignored);
  fs::remove(err_path_, ignored);
}

bool Background::WaitExit(int timeout_ms) {
  // The status is polled before the deadline is checked, so a timeout of 0 still looks once. After
  // the exit is recorded, further calls return true without waiting.
  for (auto deadline = After(timeout_ms); !exited_; Sleep(20)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // A program ended by a signal gets the shell's form of code: SIGTERM, 15, gives 143.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (!Before(deadline)) {
      return false;
    }
  }
  return true;
}

std::string Background::Stdout() const {
  return FileText(out_path_);
}

std::string Background::Stderr() const {
  return FileText(err_path_);
}

bool Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kXdotool};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv).exit_code == 0;
}

std::string FindWindow(pid_t pid, int timeout_ms) {
  for (auto deadline = After(timeout_ms); Before(deadline); Sleep(50)) {
    RunResult found =
        RunProgram({kXdotool, "search", "--onlyvisible", "--pid", std::to_string(pid)});
    std::istringstream ids(found.out);
    std::string id;
    // With several visible windows the first one listed wins.
    if (ids >> id) return id;
  }
  return "";
}

Picture CaptureWindow(const std::string& window) {
  std::string path = TempPath("capture.xwd");
  Picture picture;
  if (RunProgram({"/usr/bin/xwd", "-silent", "-id", window, "-out", path}).exit_code == 0) {
    picture = ReadPicture("xwd:" + path);
  }
  std::error_code ignored;
  fs::remove(path, ignored);
  return picture;
}

// After a timeout the last capture still lets the caller measure the difference; it is empty if
// that capture failed.
Picture WaitForPicture(const std::string& window, const Picture& expected, int timeout_ms) {
  Picture last;
  for (auto deadline = After(timeout_ms); Before(deadline); Sleep(100)) {
    last = CaptureWindow(window);
    if (DifferentPixels(last, expected) == 0) break;
  }
  return last;
}

bool CloseWindow(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  // Read as decimal, the form xdotool prints; an empty id makes stoul throw, so check FindWindow's
  // result first.
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. Success means
  // it was sent, not that the window closed.
  Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return sent != 0;
}

bool WindowSize(const std::string& window, int& width, int& height) {
  RunResult geometry = RunProgram({kXdotool, "getwindowgeometry", "--shell", window});
  std::istringstream lines(geometry.out);
  // Clears old values, so a failed xdotool run or a missing line returns false.
  width = height = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
  }
  return width > 0 && height > 0;
}

}  // namespace test
