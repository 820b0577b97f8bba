#include "frontends/monitor.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int64_t kLargestSource = int64_t{1} << 22;  // pixels: sums stay within 32 bits

// One target pixel's share of the source along one axis: source pixel i
// spans [i * target, (i + 1) * target) and target pixel j spans
// [j * source, (j + 1) * source) in units of 1 / (source * target) of the
// length, so every weight is a whole number and a target pixel's weights
// add up to `source`.
struct Tap {
  int index;
  uint32_t weight;
};
struct Axis {
  uint32_t total = 1;     // what each target pixel's weights add up to
  std::vector<Tap> taps;  // all target pixels' taps, in order
  std::vector<int> from;  // target pixel j's taps: taps[from[j] .. from[j + 1])
  const Tap* begin(int j) const { return taps.data() + from[j]; }
  const Tap* end(int j) const { return taps.data() + from[j + 1]; }
};

Axis AxisOf(int source, int target) {
  Axis axis;
  axis.total = static_cast<uint32_t>(source);
  axis.from.reserve(static_cast<size_t>(target) + 1);
  for (int j = 0; j < target; ++j) {
    axis.from.push_back(static_cast<int>(axis.taps.size()));
    int64_t from = int64_t{j} * source, to = int64_t{j + 1} * source;
    for (int64_t i = from / target; i * target < to && i < source; ++i) {
      int64_t overlap = std::min(to, (i + 1) * target) - std::max(from, i * target);
      if (overlap > 0) axis.taps.push_back({static_cast<int>(i), static_cast<uint32_t>(overlap)});
    }
  }
  axis.from.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

// (x + d / 2) / d, rounded to nearest, for x <= 255 * d: a multiply and a
// shift in place of a division, exact while x * d < 2^48 (d < 2^20; larger
// divisors divide).
class RoundingDivider {
 public:
  explicit RoundingDivider(uint32_t d)
      : d_(d), inverse_(d < (1u << 20) ? ((uint64_t{1} << 48) + d - 1) / d : 0) {}
  uint8_t operator()(uint32_t x) const {
    uint64_t rounded = uint64_t{x} + d_ / 2;
    return static_cast<uint8_t>(inverse_ ? (rounded * inverse_) >> 48 : rounded / d_);
  }

 private:
  uint32_t d_;
  uint64_t inverse_;
};

bool Empty(const RgbImage& image) {
  return image.width <= 0 || image.height <= 0;
}

}  // namespace

RowSpan TargetRows(int first, int end, int source_size, int target_size) {
  if (source_size <= 0 || target_size <= 0 || first >= end) return {0, 0};
  first = std::clamp(first, 0, source_size);
  end = std::clamp(end, 0, source_size);
  // Target pixel j overlaps source pixel i when j * source < (i + 1) * target
  // and (j + 1) * source > i * target.
  int64_t lo = int64_t{first} * target_size / source_size;
  int64_t hi = (int64_t{end} * target_size + source_size - 1) / source_size;
  return {static_cast<int>(lo), static_cast<int>(std::min<int64_t>(hi, target_size))};
}

void ScaleRowsByArea(const RgbImage& image, int width, int height, int first, int end,
                     std::vector<uint8_t>& out) {
  first = std::clamp(first, 0, std::max(height, 0));
  end = std::clamp(end, first, std::max(height, 0));
  out.assign(static_cast<size_t>(width) * (end - first) * 3, 0);
  // Larger sources (beyond any screen) would overflow the sums: left black.
  if (Empty(image) || width <= 0 || first == end ||
      int64_t{image.width} * image.height > kLargestSource) {
    return;
  }
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  if (width % image.width == 0 && height % image.height == 0) {
    // Whole multiples: each pixel repeated, nothing to weigh.
    int factor_x = width / image.width, factor_y = height / image.height;
    for (int row = first; row < end; ++row) {
      const uint8_t* from = &image.pixels[static_cast<size_t>(row / factor_y) * image.width * 3];
      uint8_t* to = &out[(row - first) * row_bytes];
      for (int x = 0; x < image.width; ++x, from += 3) {
        for (int i = 0; i < factor_x; ++i, to += 3) std::memcpy(to, from, 3);
      }
    }
    return;
  }
  Axis across = AxisOf(image.width, width);
  Axis down = AxisOf(image.height, height);
  // The source rows these target rows use, each resampled across once,
  // unrounded (sums of weight * value).
  int top = down.begin(first)->index;
  int bottom = (down.end(end - 1) - 1)->index + 1;
  std::vector<uint32_t> wide(static_cast<size_t>(bottom - top) * width * 3, 0);
  for (int y = top; y < bottom; ++y) {
    const uint8_t* source = &image.pixels[static_cast<size_t>(y) * image.width * 3];
    uint32_t* target = &wide[static_cast<size_t>(y - top) * width * 3];
    for (int x = 0; x < width; ++x, target += 3) {
      for (const Tap* tap = across.begin(x); tap != across.end(x); ++tap) {
        const uint8_t* pixel = source + static_cast<size_t>(tap->index) * 3;
        for (int c = 0; c < 3; ++c) target[c] += tap->weight * pixel[c];
      }
    }
  }
  const RoundingDivider divide(across.total * down.total);
  std::vector<uint32_t> sum(row_bytes);
  for (int row = first; row < end; ++row) {
    uint8_t* to = &out[(row - first) * row_bytes];
    // A row that shows one source row alone, like the row above it: the same.
    bool alone = down.end(row) - down.begin(row) == 1;
    if (row > first && alone && down.end(row - 1) - down.begin(row - 1) == 1 &&
        down.begin(row)->index == down.begin(row - 1)->index) {
      std::memcpy(to, to - row_bytes, row_bytes);
      continue;
    }
    std::fill(sum.begin(), sum.end(), 0);
    for (const Tap* tap = down.begin(row); tap != down.end(row); ++tap) {
      const uint32_t* line = &wide[static_cast<size_t>(tap->index - top) * width * 3];
      for (size_t i = 0; i < row_bytes; ++i) sum[i] += tap->weight * line[i];
    }
    for (size_t i = 0; i < row_bytes; ++i) to[i] = divide(sum[i]);
  }
}

RgbImage ScaleByArea(const RgbImage& image, int width, int height) {
  RgbImage scaled;
  scaled.width = std::max(width, 0);
  scaled.height = std::max(height, 0);
  ScaleRowsByArea(image, scaled.width, scaled.height, 0, scaled.height, scaled.pixels);
  return scaled;
}

RgbImage MonitorImage(RgbImage shot, int cell_width) {
  FrameSize frame = PresentedFrame(cell_width, false);
  if (shot.width == frame.width && shot.height == frame.height) return shot;
  return ScaleByArea(shot, frame.width, frame.height);
}

RgbImage RenderMonitor(const DisplayState& display, int cell_width) {
  return MonitorImage(RenderDisplay(display, cell_width), cell_width);
}

}  // namespace platform
