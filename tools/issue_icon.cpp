/*
 * Cuts a square out of the issue's first title picture and scales it to PNG icons of the sizes
 * asked for. The picture is opened and decoded once, then drawn and encoded anew for each size.
 * Scaling weighs rows and columns separately by how much of an icon pixel they cover, and
 * multiplies the two weights.
 */
#include "issue_icon.h"

#include <algorithm>
#include <memory>

#include "command.h"
#include "issue_files.h"
#include "picture_file.h"
#include "platform/shown_name.h"
#include "shell/named_pictures.h"

namespace tool {
namespace {

// How much of source pixel `from` (0..side-1) icon pixel `to` covers, in
// icon pixels: the two intervals measured in units of 1/(side*size).
double Overlap(int from, int to, int side, int size) {
  // With side 28 and size 32, icon pixel 1 spans 28 to 56. Source pixel 0 spans 0 to 32 and gives
  // 4/28, source pixel 1 spans 32 to 64 and gives 24/28: together 1.
  long source_begin = long{from} * size, source_end = source_begin + size;
  long icon_begin = long{to} * side, icon_end = icon_begin + side;
  long overlap = std::min(source_end, icon_end) - std::max(source_begin, icon_begin);
  return overlap > 0 ? static_cast<double>(overlap) / side : 0.0;
}

}  // namespace

platform::RgbImage DrawIcon(const PcxPicture& picture, IconSquare square, int size) {
  platform::RgbImage icon{size, size, std::vector<uint8_t>(size_t(size) * size * 3)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {};
      for (int sy = 0; sy < square.side; ++sy) {
        double wy = Overlap(sy, y, square.side, size);
        if (wy == 0) continue;
        for (int sx = 0; sx < square.side; ++sx) {
          double weight = wy * Overlap(sx, x, square.side, size);
          if (weight == 0) continue;
          uint8_t index = picture.Pixels[(square.top + sy) * ScreenWidth + square.left + sx];
          for (int c = 0; c < 3; ++c) sum[c] += weight * picture.Palette[index * 3 + c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        // The weights of one icon pixel add up to 1, so the sum is already the average; 0.5 rounds
        // it to the nearest value.
        icon.pixels[(size_t(y) * size + x) * 3 + c] = static_cast<uint8_t>(sum[c] + 0.5);
      }
    }
  }
  return icon;
}

bool IssueIconPngs(const std::string& dir, const std::vector<int>& sizes,
                   std::vector<std::string>& pngs) {
  const char* dos_path = TitlePictures[0].File;
  IssueFileOpen open = OpenIssueFile(dir, dos_path);
  auto picture = std::make_unique<PcxPicture>();
  std::string header, message;
  bool too_short = false;
  if (!open.fd) {
    message = open.problem;
  } else if (!DecodePcxFd(open.fd.get(), *picture, header, too_short, message)) {
    if (too_short) message = "no picture in it";
  } else if (!picture->HasPalette) {
    message = "no palette in it";
  }
  // An empty message is the one sign of success, so every branch that fails has to leave words in
  // it.
  if (!message.empty()) {
    Warn(platform::ShownName(dos_path) + ": " + message + ": the reader gets no icon");
    return false;
  }
  pngs.clear();
  for (int size : sizes) {
    pngs.emplace_back();
    if (!platform::EncodePng(DrawIcon(*picture, kIconSquare, size), pngs.back())) return false;
  }
  return true;
}

}  // namespace tool
