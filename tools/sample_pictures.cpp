// zara10-tool sample-pictures: draws the pictures of the bundled sample
// issue (title pictures, the picture gallery, the picture series and the
// article pictures) as 320x200 PNGs with a 256-colour palette. Everything is
// computed here: plasma, fractal landscapes, skylines, gears and captions
// set in the VGA font. The build turns the PNGs into PCX files.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command.h"
#include "frontends/render.h"
#include "platform/codepage.h"
#include "platform/shown_name.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// One picture: palette indices and a palette of 256 colours.
struct Picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::array<Rgb, 256> palette{};

  // Clips silently, so the drawing functions may run past the edges; the row of buildings in
  // BankTower, for one, starts at column -6.
  void Set(int x, int y, uint8_t index) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[y * kWidth + x] = index;
  }
};

// A small deterministic generator, so the sample issue is the same on
// every build.
class Noise {
 public:
  // Xorshift never leaves a state of zero. The added 1 keeps seed 0 away from it, giving state 1.
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Takes the low 24 bits over 2^24, so the result is at least 0 and always below 1: Unit() *
  // kWidth, cut to an integer, is at most 319.
  double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }

 private:
  uint32_t state_;
};

// Cuts the fraction off rather than rounding: 39.4 and 39.9 both give 39.
uint8_t Clamp8(double v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Fills palette entries first..last with a gradient between two colours.
void Ramp(Picture& p, int first, int last, Rgb from, Rgb to) {
  for (int i = first; i <= last; ++i) {
    // Both ends are inclusive, so the first entry gets exactly the from colour and the last the to
    // colour. A ramp of one entry would divide by zero, hence t = 0 there.
    double t = last == first ? 0 : double(i - first) / (last - first);
    p.palette[i] = {Clamp8(from.r + (to.r - from.r) * t), Clamp8(from.g + (to.g - from.g) * t),
                    Clamp8(from.b + (to.b - from.b) * t)};
  }
}

// Classic sine plasma over palette entries base..base+count-1.
void Plasma(Picture& p, int base, int count, double scale, double phase) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Four sines add up to a value from -4 to 4. The phase shifts only the first and third, so
      // it changes the pattern rather than just moving it; a larger scale widens all the waves.
      double v = std::sin(x / (16.0 * scale) + phase) + std::sin(y / (9.0 * scale)) +
                 std::sin((x + y) / (23.0 * scale) + phase * 2) +
                 std::sin(std::hypot(x - 160.0, y - 100.0) / (11.0 * scale));
      // Maps -4..4 onto the palette range: with base 0 and count 192, v = 0 gives 0.5 * 191 =
      // 95.5, so entry 95, and v = 4 gives the last entry, 191.
      int index = base + static_cast<int>((v + 4) / 8 * (count - 1));
      p.Set(x, y, static_cast<uint8_t>(index));
    }
  }
}

// A one-dimensional midpoint-displacement ridge: heights for every column.
std::vector<double> Ridge(Noise& noise, double base, double roughness) {
  // Heights are row numbers, so a smaller value is a higher peak. The extra element at kWidth is
  // the right-hand end that the last columns are averaged against.
  std::vector<double> h(kWidth + 1, base);
  h[0] = base + (noise.Unit() - 0.5) * 40;
  h[kWidth] = base + (noise.Unit() - 0.5) * 40;
  double spread = 60;
  // Each pass sets the odd multiples of step, whose neighbours on both sides were set by wider
  // passes or are the ends. So the order from wide to narrow matters. At step 256 only column 256
  // is set, and its right neighbour, 512, is clamped to 320.
  for (int step = 256; step >= 1; step /= 2) {
    for (int x = step; x < kWidth; x += step * 2) {
      int left = x - step, right = std::min(x + step, kWidth);
      h[x] = (h[left] + h[right]) / 2 + (noise.Unit() - 0.5) * spread;
    }
    // Shrinks the random shift for the next, finer pass: with roughness 0.55 the spread goes 60,
    // 33, 18.15 and so on. A value nearer 1 gives a more jagged ridge.
    spread *= roughness;
  }
  // Columns the halving skipped (kWidth is not a power of two).
  for (int x = 1; x < kWidth; ++x)
    if (h[x] == base) h[x] = (h[x - 1] + h[std::min(x + 1, kWidth)]) / 2;
  return h;
}

// Sky gradient rows 0..horizon over palette entries base..base+count-1.
void Sky(Picture& p, int base, int count, int horizon) {
  for (int y = 0; y < kHeight; ++y) {
    // Rows from the horizon down keep the last entry, so the whole picture is filled. With count
    // 64 and horizon 140, row 70 gets entry base + 32 and row 140 onwards base + 63. The max
    // guards against a horizon of 0.
    int index = base + std::min(count - 1, y * count / std::max(1, horizon));
    for (int x = 0; x < kWidth; ++x) p.Set(x, y, static_cast<uint8_t>(index));
  }
}

// Mountains below a ridge, shaded by height over base..base+count-1.
void Mountains(Picture& p, const std::vector<double>& ridge, int base, int count) {
  for (int x = 0; x < kWidth; ++x) {
    int top = static_cast<int>(ridge[x]);
    // A ridge above the screen starts at row 0, yet the shade below is still measured from its
    // true top, so the colours do not shift where the peak is cut off.
    for (int y = std::max(0, top); y < kHeight; ++y) {
      // The ramp spans 80 rows: with count 64, a pixel 40 rows below the ridge gets shade 32, and
      // from 80 rows down the last shade, 63, is kept.
      int shade = std::min(count - 1, (y - top) * count / 80);
      p.Set(x, y, static_cast<uint8_t>(base + shade));
    }
  }
}

// Stars land in rows 0 to max_y - 1 and may coincide, so fewer than count can be visible.
void Stars(Picture& p, Noise& noise, int count, int max_y, uint8_t index) {
  for (int i = 0; i < count; ++i) {
    p.Set(static_cast<int>(noise.Unit() * kWidth), static_cast<int>(noise.Unit() * max_y), index);
  }
}

void Disc(Picture& p, double cx, double cy, double radius,
          const std::function<uint8_t(double)>& shade) {
  for (int y = static_cast<int>(cy - radius); y <= cy + radius; ++y) {
    for (int x = static_cast<int>(cx - radius); x <= cx + radius; ++x) {
      double d = std::hypot(x - cx, y - cy);
      // The shade function gets the distance as a share of the radius, 0 at the centre and 1 at
      // the rim, so the same function suits a disc of any size.
      if (d <= radius) p.Set(x, y, shade(d / radius));
    }
  }
}

// Both corners are inclusive: a box from x to x + 12 is 13 pixels wide.
void Box(Picture& p, int x0, int y0, int x1, int y1, uint8_t index) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.Set(x, y, index);
}

// Text in the VGA font, scaled, with a one-pixel shadow.
void Caption(Picture& p, const std::string& utf8, int y, int scale, uint8_t ink, uint8_t shadow) {
  std::string bytes;
  // The font has one glyph per code-page byte, so the text is converted first; an accented letter
  // then counts as one column in the width, not as its two UTF-8 bytes.
  platform::Utf8ToCodePage(utf8, bytes);
  // The largest scale that still fits the width.
  while (scale > 1 && static_cast<int>(bytes.size()) * 8 * scale > kWidth - 16) --scale;
  // "Kvarn Ultra X." has 14 characters, so at scale 2 it is 224 pixels wide and starts at column
  // 48. "a szerepjátékosok lapja", with 23, would need 368 and has already been dropped to scale
  // 1.
  int width = static_cast<int>(bytes.size()) * 8 * scale;
  int x0 = (kWidth - width) / 2;
  // The shadow of the whole text is drawn before any ink; done letter by letter, a shadow could
  // cover part of the letter before it. The shift is one font pixel, that is, scale screen pixels.
  for (int pass = 0; pass < 2; ++pass) {
    int offset = pass == 0 ? scale : 0;
    uint8_t colour = pass == 0 ? shadow : ink;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const uint8_t* glyph = platform::VgaGlyph(static_cast<uint8_t>(bytes[i]));
      for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 8; ++col) {
          // The highest bit of a glyph row is its leftmost pixel.
          if (!(glyph[row] & (0x80 >> col))) continue;
          int gx = x0 + static_cast<int>(i) * 8 * scale + col * scale + offset;
          Box(p, gx, y + row * scale + offset, gx + scale - 1, y + row * scale + offset + scale - 1,
              colour);
        }
      }
    }
  }
}

// Palette entries 250..255 are kept for text and details in every picture.
constexpr uint8_t kWhite = 255, kBlack = 254, kYellow = 253, kRed = 252, kGrey = 251, kGreen = 250;
// Without this call the six reserved entries stay black and captions lose their colours. The ramps
// drawn here stop at entry 223 at most, so its order among them does not matter.
void TextColours(Picture& p) {
  p.palette[kWhite] = {255, 255, 255};
  p.palette[kBlack] = {0, 0, 0};
  p.palette[kYellow] = {255, 220, 64};
  p.palette[kRed] = {200, 32, 32};
  p.palette[kGrey] = {128, 128, 128};
  p.palette[kGreen] = {64, 200, 64};
}

Picture TitlePicture(const std::string& subtitle, Rgb a, Rgb b, Rgb c, double phase) {
  Picture p;
  // The three ramps run a to b, b to c and c back to a, so neighbouring plasma values meet without
  // a hard colour edge at entries 64 and 128.
  Ramp(p, 0, 63, a, b);
  Ramp(p, 64, 127, b, c);
  Ramp(p, 128, 191, c, a);
  TextColours(p);
  // The phase also sets the scale, so one number varies both the shift and the size of the waves:
  // 0.3 gives a scale of 1.1.
  Plasma(p, 0, 192, 1.0 + phase / 3, phase);
  Caption(p, "Kvarn Ultra X.", 60, 2, kWhite, kBlack);
  Caption(p, subtitle, 120, 2, kYellow, kBlack);
  return p;
}

Picture Landscape(uint32_t seed, Rgb sky_top, Rgb sky_low, Rgb rock_top, Rgb rock_low,
                  const std::string& caption) {
  Picture p;
  // The stars, the far ridge and the near ridge draw from this one generator in turn, so adding or
  // moving a draw changes everything after it for the same seed.
  Noise noise(seed);
  Ramp(p, 0, 63, sky_top, sky_low);
  Ramp(p, 64, 127, rock_top, rock_low);
  // The near range starts at the colour where the far range's ramp ends and darkens from there.
  // Entries 192 to 249 stay free for callers, and CombatZone puts its blasts there.
  Ramp(p, 128, 191, {rock_low.r, rock_low.g, rock_low.b}, {10, 10, 10});
  TextColours(p);
  Sky(p, 0, 64, 140);
  // Painted back to front: stars over the sky, then the far range around row 110, then the near
  // one around row 150, each covering what lies behind it.
  Stars(p, noise, 80, 90, kWhite);
  Mountains(p, Ridge(noise, 110, 0.55), 64, 64);
  Mountains(p, Ridge(noise, 150, 0.5), 128, 64);
  // The caption is already in place when a caller adds its own shapes, so anything drawn later
  // over rows 176 to 191 would cover it.
  Caption(p, caption, 176, 1, kWhite, kBlack);
  return p;
}

Picture CombatZone(uint32_t seed, const std::string& caption) {
  Picture p = Landscape(seed, {40, 0, 0}, {255, 120, 0}, {90, 60, 40}, {30, 20, 10}, caption);
  // A generator of its own, so changing the blasts or towers leaves the landscape beneath as it
  // was.
  Noise noise(seed + 7);
  Ramp(p, 192, 223, {255, 255, 160}, {160, 0, 0});
  for (int blast = 0; blast < 5; ++blast) {
    double cx = 30 + noise.Unit() * 260, cy = 60 + noise.Unit() * 90, r = 8 + noise.Unit() * 22;
    // Runs from entry 192, pale yellow, at the centre to 223, dark red, at the rim, which is
    // exactly the ramp set above.
    Disc(p, cx, cy, r, [](double d) { return static_cast<uint8_t>(192 + d * 31); });
  }
  // Ruined towers on the front ridge.
  for (int t = 0; t < 6; ++t) {
    // Towers are 13 pixels wide and at least 31 apart, since the random shift stays below 20 in
    // steps of 50, so they cannot overlap.
    int x = 20 + t * 50 + static_cast<int>(noise.Unit() * 20);
    int h = 30 + static_cast<int>(noise.Unit() * 40);
    Box(p, x, 170 - h, x + 12, 170, kBlack);
    for (int w = 170 - h + 4; w < 166; w += 8) p.Set(x + 6, w, kYellow);
  }
  return p;
}

// A picture whose background is palette ramp 0..63 from top to bottom, with
// a second ramp 64..127 for what is drawn on it.
Picture GradientPicture(Rgb top, Rgb bottom, Rgb ink_from, Rgb ink_to) {
  Picture p;
  Ramp(p, 0, 63, top, bottom);
  Ramp(p, 64, 127, ink_from, ink_to);
  TextColours(p);
  // A horizon of 200 spreads the background ramp over the full height, unlike the 140 used where
  // there is ground.
  Sky(p, 0, 64, 200);
  return p;
}

Picture Head() {
  Picture p = GradientPicture({10, 0, 30}, {60, 20, 90}, {255, 210, 170}, {90, 40, 20});
  // Squaring the distance keeps the middle light and darkens the rim quickly: halfway out gives
  // entry 79, where a straight ramp would give 95.
  Disc(p, 160, 92, 70, [](double d) { return static_cast<uint8_t>(64 + d * d * 63); });
  Disc(p, 135, 80, 9, [](double) { return kWhite; });
  Disc(p, 185, 80, 9, [](double) { return kWhite; });
  Disc(p, 137, 82, 4, [](double) { return kBlack; });
  Disc(p, 187, 82, 4, [](double) { return kBlack; });
  for (int x = 130; x <= 190; ++x) {
    // A parabola for the mouth: row 130 in the middle and row 120 at both ends, so the corners
    // turn up.
    int y = 120 + static_cast<int>(std::pow((x - 160) / 30.0, 2) * -10) + 10;
    Box(p, x, y, x, y + 2, kRed);
  }
  Caption(p, "Fej", 176, 1, kWhite, kBlack);
  return p;
}

Picture Pegasus() {
  Picture p;
  Noise noise(17);
  Ramp(p, 0, 63, {0, 0, 20}, {20, 30, 90});
  TextColours(p);
  Sky(p, 0, 64, 200);
  Stars(p, noise, 200, 200, kGrey);
  // The constellation: a winged horse drawn as bright stars joined by lines.
  const int points[][2] = {{80, 120},  {110, 100}, {150, 105}, {190, 95}, {220, 70}, {240, 60},
                           {150, 105}, {140, 60},  {120, 30},  {190, 95}, {200, 50}, {215, 20},
                           {110, 100}, {100, 150}, {150, 105}, {160, 150}};
  // Points are taken in pairs, each pair one line, so a point is repeated wherever lines branch.
  // The two points of a pair must differ, or steps is 0 and the division below fails.
  for (size_t i = 0; i + 1 < std::size(points); i += 2) {
    int x0 = points[i][0], y0 = points[i][1], x1 = points[i + 1][0], y1 = points[i + 1][1];
    // Stepping along the longer axis moves at most one pixel at a time, so the line has no gaps.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s)
      p.Set(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps, kGrey);
  }
  // Drawn after the lines so that the stars cover their ends.
  for (auto& pt : points) Disc(p, pt[0], pt[1], 2.5, [](double) { return kWhite; });
  Caption(p, "Pegazus", 172, 2, kYellow, kBlack);
  return p;
}

// "Jóska bácsi esete": four frames of a little story. The sun climbs, the
// old man walks to his apple tree, and an apple falls.
Picture Joska(int frame) {
  // The frame must be 0 to 3, since it also indexes the four captions below.
  Picture p;
  Ramp(p, 0, 63, {90, 160, 255}, {220, 240, 255});
  Ramp(p, 64, 127, {40, 140, 40}, {10, 60, 10});
  TextColours(p);
  Sky(p, 0, 64, 140);
  // Rows 140 to 199 take entries 64 to 123, one shade per row, which stays within the ramp ending
  // at 127.
  for (int y = 140; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) p.Set(x, y, static_cast<uint8_t>(64 + (y - 140)));
  Disc(p, 40 + frame * 70, 50 - frame * 8, 18, [](double) { return kYellow; });
  // The apple tree.
  Box(p, 236, 90, 246, 150, kBlack);
  Disc(p, 241, 80, 32, [](double d) { return static_cast<uint8_t>(64 + d * 40); });
  // The apple hangs in the crown for frames 0 to 2 and lies at row 140 in frame 3.
  int apple_y = frame < 3 ? 78 : 140;
  Disc(p, 228, apple_y, 5, [](double) { return kRed; });
  // Jóska bácsi: a stick figure with a hat.
  int x = 60 + frame * 45;
  Disc(p, x, 108, 8, [](double) { return kWhite; });
  Box(p, x - 10, 98, x + 10, 100, kBlack);
  Box(p, x - 6, 92, x + 6, 98, kBlack);
  Box(p, x - 1, 116, x + 1, 136, kBlack);
  // Legs drop one row per column and arms one row per two columns. In frame 3 the right arm goes
  // up instead: at i = 11 it is at row 116 rather than 127.
  for (int i = 0; i < 12; ++i) {
    p.Set(x - i, 136 + i, kBlack);
    p.Set(x + i, 136 + i, kBlack);
    p.Set(x - i, 122 + i / 2, kBlack);
    p.Set(x + i, 122 + i / 2 - (frame == 3 ? i : 0), kBlack);
  }
  const char* captions[] = {"Jóska bácsi esete", "Egy szép reggelen...", "...kiment a kertbe,",
                            "és leesett az alma!"};
  Caption(p, captions[frame], 170, frame == 0 ? 2 : 1, kWhite, kBlack);
  return p;
}

Picture GnomeWorkshop() {
  Picture p = GradientPicture({40, 25, 10}, {120, 80, 40}, {255, 230, 120}, {120, 80, 0});
  // Gears: a ring of teeth around a hub.
  const double gears[][3] = {{90, 90, 50}, {175, 120, 35}, {245, 70, 28}, {230, 150, 20}};
  for (auto& g : gears) {
    double cx = g[0], cy = g[1], r = g[2];
    // The margin of 8 leaves room for the teeth, which reach 7 pixels beyond the radius.
    for (int y = static_cast<int>(cy - r - 8); y <= cy + r + 8; ++y) {
      for (int x = static_cast<int>(cx - r - 8); x <= cx + r + 8; ++x) {
        double d = std::hypot(x - cx, y - cy), a = std::atan2(y - cy, x - cx);
        // The sine completes 12 waves around the circle, so each gear gets 12 teeth; a threshold
        // above 0 makes them narrower than the gaps.
        bool tooth = std::sin(a * 12) > 0.3 && d <= r + 7;
        // Nothing is drawn within 0.3 of the radius, so the background shows through as the axle
        // hole.
        if ((d <= r || tooth) && d >= r * 0.3)
          p.Set(x, y, static_cast<uint8_t>(64 + d / (r + 8) * 63));
      }
    }
  }
  Caption(p, "A gnóm műhelye", 176, 1, kWhite, kBlack);
  return p;
}

Picture HobbitHome() {
  Picture p = Landscape(23, {120, 180, 255}, {230, 240, 255}, {70, 160, 60}, {20, 80, 20},
                        "Egy hobbit otthona");
  // The outer 15 percent of the radius is yellow, which gives the green disc a rim; the small disc
  // drawn next must follow it to stay visible.
  Disc(p, 160, 150, 24, [](double d) { return d > 0.85 ? kYellow : kGreen; });
  Disc(p, 160, 150, 3, [](double) { return kYellow; });
  Disc(p, 110, 140, 8, [](double) { return kWhite; });
  Disc(p, 210, 140, 8, [](double) { return kWhite; });
  return p;
}

Picture BankTower() {
  Picture p = GradientPicture({10, 0, 40}, {120, 30, 120}, {20, 20, 30}, {60, 60, 80});
  Noise noise(31);
  Stars(p, noise, 60, 80, kGrey);
  for (int b = 0; b < 14; ++b) {
    // Blocks stand every 24 columns and are 21 wide, leaving gaps of 3. The first and last run off
    // the screen and are clipped.
    int x = b * 24 - 6, w = 20, h = 40 + static_cast<int>(noise.Unit() * 60);
    // Uses only entries 64 to 95, the darker half of the ramp, so the lit windows stand out.
    Box(p, x, 190 - h, x + w, 199, static_cast<uint8_t>(64 + noise.Next() % 32));
    for (int wy = 196 - h; wy < 190; wy += 6)
      for (int wx = x + 3; wx < x + w - 2; wx += 5)
        if (noise.Unit() < 0.5) p.Set(wx, wy, kYellow);
  }
  // The bank's tower in the middle, taller than the rest, with its sign.
  Box(p, 140, 30, 180, 199, 70);
  for (int wy = 40; wy < 190; wy += 8)
    for (int wx = 146; wx < 176; wx += 6) p.Set(wx, wy, kYellow);
  Box(p, 135, 22, 185, 30, kRed);
  Caption(p, "BANK", 4, 2, kWhite, kBlack);
  return p;
}

Picture Flarak() {
  Picture p = Landscape(41, {255, 140, 80}, {255, 220, 150}, {110, 90, 80}, {40, 30, 30},
                        "A flarak a hegyek között");
  // The beast: a red woolly body with spiral horns, breathing smoke.
  Disc(p, 160, 120, 26, [](double d) { return d > 0.9 ? kBlack : kRed; });
  Disc(p, 195, 105, 12, [](double d) { return d > 0.85 ? kBlack : kRed; });
  // The radius grows with the angle, to 7.8 pixels after about one full turn, which draws the horn
  // as a spiral of single dots.
  for (int i = 0; i < 40; ++i) {
    double a = i / 6.0, r = i / 5.0;
    p.Set(195 + static_cast<int>(std::cos(a) * r), 92 + static_cast<int>(std::sin(a) * r), kYellow);
  }
  for (int leg = 0; leg < 4; ++leg) Box(p, 140 + leg * 12, 140, 143 + leg * 12, 156, kBlack);
  // Each puff is 12 columns further right, 6 rows higher and 2 pixels larger in radius than the
  // one before.
  for (int puff = 0; puff < 4; ++puff)
    Disc(p, 215 + puff * 12, 100 - puff * 6, 4 + puff * 2, [](double) { return kGrey; });
  return p;
}

bool WritePalettePng(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handlers given, a libpng error jumps back here; setjmp then returns nonzero, ok
  // becomes false and the writing is skipped, so the clean-up below still runs.
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y)
      png_write_row(png, const_cast<png_bytep>(&picture.pixels[y * kWidth]));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // The file is closed first, so it is closed even after a libpng error. A failing fclose counts
  // as well, since buffered bytes may only reach the disk then.
  return std::fclose(file) == 0 && ok;
}

struct NamedPicture {
  const char* name;
  std::function<Picture()> draw;
};

// The list is built once, on first use, and holds functions rather than finished pictures, so each
// one is drawn only when its turn comes. The names become the PNG file names.
const std::vector<NamedPicture>& SamplePictures() {
  static const std::vector<NamedPicture> pictures = {
      {"K10SR2",
       [] {
         return TitlePicture("Sárkányok és rúnák", {0, 0, 80}, {0, 160, 255}, {255, 255, 255}, 0.3);
       }},
      {"K10CYBER",
       [] {
         return TitlePicture("Neon és króm", {40, 0, 60}, {255, 0, 160}, {0, 255, 200}, 1.1);
       }},
      {"K10MAGUS",
       [] {
         return TitlePicture("Mágia és árnyék", {20, 0, 0}, {160, 40, 0}, {255, 200, 60}, 2.0);
       }},
      {"K10TF",
       [] {
         return TitlePicture("Tűz és füst", {60, 0, 0}, {255, 80, 0}, {255, 255, 120}, 2.7);
       }},
      {"LOG",
       [] {
         return TitlePicture("a szerepjátékosok lapja", {0, 30, 0}, {60, 160, 60}, {220, 255, 200},
                             0.8);
       }},
      {"COMBAT1", [] { return CombatZone(101, "Combat Zone 1"); }},
      {"COMBAT2", [] { return CombatZone(202, "Combat Zone 2"); }},
      {"FEJ", Head},
      {"PEGAZUS", Pegasus},
      {"JOSKA0", [] { return Joska(0); }},
      {"JOSKA1", [] { return Joska(1); }},
      {"JOSKA2", [] { return Joska(2); }},
      {"JOSKA3", [] { return Joska(3); }},
      {"GNOM", GnomeWorkshop},
      {"HOBBIT", HobbitHome},
      {"BANK", BankTower},
      {"FLARAK", Flarak},
  };
  return pictures;
}

}  // namespace

namespace tool {

int RunSamplePictures(const Invocation& invocation) {
  const std::vector<std::string>& args = invocation.paths;
  std::error_code error;
  // The result is not looked at: a folder that already exists is fine, and one that could not be
  // made shows up as a failure to write the first PNG.
  std::filesystem::create_directories(args[0], error);
  for (const NamedPicture& picture : SamplePictures()) {
    std::string path = args[0] + "/" + picture.name + ".png";
    // Stops at the first picture that cannot be written; those before it stay in the folder.
    if (!WritePalettePng(path, picture.draw())) {
      Say("cannot write " + platform::Quoted(path));
      return kExitFailed;
    }
  }
  return 0;
}

}  // namespace tool
