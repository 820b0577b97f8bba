#include "dumps.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontends/render.h"
#include "platform/codepage.h"

namespace platform::headless {
namespace {

uint8_t CellByte(const DisplayState& display, int row, int column, int which) {
  if (!display.text_cells) return which == 0 ? 0 : 0x07;
  return display.text_cells[(row * kTextColumns + column) * 2 + which];
}

// Waits up to a slice for fd to be ready for events, or for a quit to be
// asked for; true when the quit came.
bool QuitWhileWaiting(int fd, short events) {
  constexpr int kSliceMs = 10;
  pollfd ready[2] = {{fd, events, 0}, {QuitRequestFd(), POLLIN, 0}};
  int count = fd >= 0 ? 2 : 1;
  pollfd* watched = fd >= 0 ? ready : ready + 1;
  if (poll(watched, static_cast<nfds_t>(count), kSliceMs) < 0) return false;
  return (ready[1].revents & POLLIN) != 0;
}

// A dump into a FIFO waits for its reader, as the script asked, but never
// through a quit (a signal, the window closed): then it is given up and
// the quit goes ahead.
DumpOutcome WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  int fd = -1;
  for (;;) {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd >= 0) break;
    if (errno == ENXIO) {  // a FIFO with nobody reading it yet
      if (QuitWhileWaiting(-1, 0)) return DumpOutcome::Quit;
      continue;
    }
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return DumpOutcome::Failed;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN && QuitWhileWaiting(fd, POLLOUT)) {
        close(fd);
        return DumpOutcome::Quit;
      }
      continue;
    }
    if (put <= 0) {
      error = std::strerror(put < 0 ? errno : EIO);
      close(fd);
      return DumpOutcome::Failed;
    }
    done += static_cast<size_t>(put);
  }
  if (close(fd) != 0) {
    error = std::strerror(errno);
    return DumpOutcome::Failed;
  }
  return DumpOutcome::Written;
}

}  // namespace

std::string ScreenDump(const DisplayState& display) {
  std::string out;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      AppendUtf8(out, CodePageGlyph(CellByte(display, row, column, 0)));
    }
    out.push_back('\n');
  }
  return out;
}

std::string AttrsDump(const DisplayState& display) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(kTextRows * (kTextColumns * 2 + 1));
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      uint8_t attr = CellByte(display, row, column, 1);
      out.push_back(kHex[attr >> 4]);
      out.push_back(kHex[attr & 0x0F]);
    }
    out.push_back('\n');
  }
  return out;
}

std::string VgaDump(const DisplayState& display) {
  std::string out(kVgaPixelBytes + kDacBytes, '\0');
  if (display.vga_pixels) std::memcpy(out.data(), display.vga_pixels, kVgaPixelBytes);
  if (display.dac) std::memcpy(out.data() + kVgaPixelBytes, display.dac, kDacBytes);
  return out;
}

DumpOutcome WriteDump(DumpKind kind, const DisplayState& display, const std::string& path,
                      std::string& error, int cell_width) {
  switch (kind) {
    case DumpKind::Screen:
      return WriteFile(path, ScreenDump(display), error);
    case DumpKind::Attrs:
      return WriteFile(path, AttrsDump(display), error);
    case DumpKind::Vga:
      return WriteFile(path, VgaDump(display), error);
    case DumpKind::Shot: {
      // A shot is the window's picture at the start of a blink cycle, so it
      // is the same whenever in the cycle the script takes it.
      DisplayState still = display;
      still.frame = 0;
      std::string png;
      if (!EncodePng(RenderDisplay(still, cell_width), png)) {
        error = "cannot write PNG";
        return DumpOutcome::Failed;
      }
      return WriteFile(path, png, error);
    }
  }
  return DumpOutcome::Failed;
}

}  // namespace platform::headless
