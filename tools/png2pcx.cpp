// zara10-tool png2pcx: a PNG to a picture file the reader shows: 320x200,
// 8-bit pixels in one plane, 256-colour palette behind the 0Ch marker.
#include <libimagequant.h>
#include <omp.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Far beyond any picture worth scaling down to 320x200 (a photograph of 16
// megapixels), and small enough that its pixels fit in memory (about 130 MiB
// while it is scaled): a larger size is refused as the header declares it,
// before anything is decoded.
constexpr uint32_t kMaxSide = 16384;
// The limit on the sides does not bound the area: 16384x16384 would pass it with 268 million
// pixels. 16384x1024 is exactly at this limit and is accepted.
constexpr uint64_t kMaxPixels = 4096 * 4096;
// A byte with both top bits set is a run count, which leaves six bits for the length, hence the
// longest run of 63.
constexpr uint8_t kRunFlag = 0xC0;
constexpr int kMaxRun = 63;
constexpr uint8_t kPaletteMarker = 0x0C;

// Decoded PNG: either palette indices with their palette, or RGB.
struct Image {
  uint32_t width = 0, height = 0;
  // Decides which of the vectors below are valid. ToRgb clears it but leaves the old indices in
  // place, so test it before using either form.
  bool indexed = false;
  std::vector<uint8_t> indices;  // width * height, when indexed
  std::vector<uint8_t> palette;  // 256 * 3, when indexed
  std::vector<uint8_t> rgb;      // width * height * 3, otherwise
};

// The 320x200 result: indices and a 256-entry palette.
struct Screen {
  // Holds 64,000 pixels from the start; ExactPalette, Quantise and EncodePcx rely on that size.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::array<uint8_t, 768> palette{};
};

// The state libpng's callbacks reach through their pointer. It borrows the file's bytes, which
// must outlive it, and its destructor frees the libpng structures on every way out of DecodePng.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const std::string* bytes = nullptr;
  size_t offset = 0;
  char message[200] = {};
  // Kept here rather than in the functions that libpng may jump out of.
  std::vector<png_bytep> rows;
  std::vector<uint8_t> rgba;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

void ReadFromString(png_structp png, png_bytep data, png_size_t length) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below never runs past the end of the file's bytes.
  if (reader->offset + length > reader->bytes->size()) png_error(png, "the file ends too soon");
  std::memcpy(data, reader->bytes->data() + reader->offset, length);
  reader->offset += length;
}

// libpng requires that an error handler does not return. The message is copied, cut to 199
// characters, before the jump, because libpng may have built it in a stack frame that the jump
// discards; DecodePng reads the copy after its setjmp.
void OnPngError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped without a word; decoding goes on after them.
void OnPngWarning(png_structp, png_const_charp) {}

// row_bytes must be the row size after the transformations set on the reader, or libpng would
// write past a row: the width for unpacked indices, four times the width for RGBA. A 320x200 RGBA
// picture takes 1,280 bytes a row and 256,000 in all.
void ReadRows(PngReader& reader, std::vector<uint8_t>& out, size_t row_bytes, uint32_t height) {
  out.resize(row_bytes * height);
  reader.rows.resize(height);
  // The pointers go into out's storage, so out must have its final size before this loop.
  for (uint32_t y = 0; y < height; ++y) reader.rows[y] = out.data() + y * row_bytes;
  png_read_image(reader.png, reader.rows.data());
}

// Alpha laid on black: the reader's screen has no transparency.
void DropAlpha(const std::vector<uint8_t>& rgba, std::vector<uint8_t>& rgb) {
  rgb.resize(rgba.size() / 4 * 3);
  for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
    // Adding 127 rounds the division to the nearest: a component of 200 at alpha 128 gives 25,727
    // / 255 = 100. Alpha 255 leaves a component as it is, and alpha 0 makes it 0.
    uint32_t alpha = rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      rgb[o + c] = static_cast<uint8_t>((rgba[i + c] * alpha + 127) / 255);
  }
}

// Fills image with indices or with RGB. The checks run from cheap to costly: signature, header,
// size, and only then the pixels. With need_size, a picture that is not 320x200 is refused;
// without it, the caller must scale.
bool DecodePng(const std::string& bytes, Image& image, bool need_size, std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) {
    error = "not a PNG file";
    return false;
  }
  PngReader reader;
  reader.bytes = &bytes;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnPngError, OnPngWarning);
  if (!reader.png) return (error = "out of memory", false);
  reader.info = png_create_info_struct(reader.png);
  if (!reader.info) return (error = "out of memory", false);
  // Every libpng error from here on comes back to this line with a nonzero value. What needs
  // freeing must therefore live in reader, image or another object made before this point, not in
  // a local of a function that gets jumped over.
  if (setjmp(png_jmpbuf(reader.png))) {
    error = std::string("unreadable PNG: ") + reader.message;
    return false;
  }
  png_set_read_fn(reader.png, &reader, ReadFromString);
  // libpng checks these limits while png_read_info reads the header, so a wider or taller picture
  // ends in the setjmp branch above.
  png_set_user_limits(reader.png, kMaxSide, kMaxSide);
  png_read_info(reader.png, reader.info);
  image.width = png_get_image_width(reader.png, reader.info);
  image.height = png_get_image_height(reader.png, reader.info);
  if (need_size && (image.width != kWidth || image.height != kHeight)) {
    error = std::to_string(image.width) + "x" + std::to_string(image.height) +
            ", but a picture must be 320x200 (--fit scales it to fit)";
    return false;
  }
  // Widened to 64 bits before multiplying, so the product is exact whatever the header declares.
  if (uint64_t{image.width} * image.height > kMaxPixels) {
    error = std::to_string(image.width) + "x" + std::to_string(image.height) + " is more than " +
            std::to_string(kMaxPixels) + " pixels (4096x4096), too large to scale";
    return false;
  }
  int colour_type = png_get_color_type(reader.png, reader.info);
  // A palette PNG with transparency cannot keep its indices, since laying it on black changes
  // colours entry by entry; it takes the RGBA way below.
  bool transparent = png_get_valid(reader.png, reader.info, PNG_INFO_tRNS) != 0;
  // Lets png_read_image go through all passes of an interlaced PNG; it has to be set before
  // png_read_update_info.
  png_set_interlace_handling(reader.png);
  if (colour_type == PNG_COLOR_TYPE_PALETTE && !transparent) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(reader.png, reader.info, &colours, &count);
    image.indexed = true;
    // Filled up to 256 entries with black, so that an index byte of any value has a colour to look
    // up, even when the PNG's own palette is shorter.
    image.palette.assign(768, 0);
    for (int i = 0; i < std::min(count, 256); ++i) {
      image.palette[i * 3] = colours[i].red;
      image.palette[i * 3 + 1] = colours[i].green;
      image.palette[i * 3 + 2] = colours[i].blue;
    }
    // Spreads pixels of 1, 2 or 4 bits to one index per byte, which is what makes a row exactly
    // width bytes long.
    png_set_packing(reader.png);
    png_read_update_info(reader.png, reader.info);
    ReadRows(reader, image.indices, image.width, image.height);
    return true;
  }
  // Together these bring the remaining kinds of PNG to four bytes per pixel: palettes, small grey
  // depths and tRNS are expanded, 16-bit samples cut to 8, grey tripled, and an opaque alpha added
  // where there is none.
  png_set_expand(reader.png);
  png_set_strip_16(reader.png);
  png_set_gray_to_rgb(reader.png);
  png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(reader.png, reader.info);
  ReadRows(reader, reader.rgba, size_t{image.width} * 4, image.height);
  DropAlpha(reader.rgba, image.rgb);
  return true;
}

// Does nothing to a picture that is already RGB. Scaling needs this step, because averages of
// palette indices would mean nothing.
void ToRgb(Image& image) {
  if (!image.indexed) return;
  image.rgb.resize(image.indices.size() * 3);
  for (size_t i = 0; i < image.indices.size(); ++i) {
    std::memcpy(&image.rgb[i * 3], &image.palette[image.indices[i] * 3], 3);
  }
  image.indexed = false;
}

// Source pixels and their share of one destination pixel, along one axis:
// each destination pixel averages the source area it covers.
struct Tap {
  uint32_t source;
  float weight;
};

// The weights of one destination pixel add up to 1, so an even area keeps its colour. From 3
// pixels to 2 the ratio is 1.5: the first result takes 2/3 of source 0 and 1/3 of source 1, the
// second 1/3 of source 1 and 2/3 of source 2. Enlarging works the same way, with areas smaller
// than a source pixel.
std::vector<std::vector<Tap>> AreaTaps(uint32_t from, uint32_t to) {
  std::vector<std::vector<Tap>> taps(to);
  double ratio = double(from) / to;
  for (uint32_t d = 0; d < to; ++d) {
    double start = d * ratio, end = (d + 1) * ratio;
    // The test against from guards the last pixel, whose end may be rounded to slightly more than
    // the source size.
    for (auto s = static_cast<uint32_t>(start); s < from && s < end; ++s) {
      double cover = std::min<double>(end, s + 1) - std::max<double>(start, s);
      if (cover > 0) taps[d].push_back({s, static_cast<float>(cover / ratio)});
    }
  }
  return taps;
}

// Scales to fit 320x200 keeping the proportions, centred on black.
void Fit(Image& image) {
  ToRgb(image);
  // The smaller of the two factors, so both sides fit; above 1 it enlarges. 640x480 gives min(0.5,
  // 0.4167), hence 267x200.
  double scale = std::min(double(kWidth) / image.width, double(kHeight) / image.height);
  // At least 1, because a very flat or narrow picture would round to nothing: 16384x10 would be
  // 0.2 rows high.
  auto width = static_cast<uint32_t>(std::clamp<long>(std::lround(image.width * scale), 1, kWidth));
  auto height =
      static_cast<uint32_t>(std::clamp<long>(std::lround(image.height * scale), 1, kHeight));
  auto across = AreaTaps(image.width, width), down = AreaTaps(image.height, height);

  // First pass: the width is scaled while the source's height is kept. The sums stay floats, so
  // that rounding happens once, after the second pass.
  std::vector<float> rows(size_t{image.height} * width * 3, 0.0f);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      for (const Tap& tap : across[x]) {
        for (int c = 0; c < 3; ++c) {
          rows[(size_t{y} * width + x) * 3 + c] +=
              tap.weight * image.rgb[(size_t{y} * image.width + tap.source) * 3 + c];
        }
      }
    }
  }
  std::vector<uint8_t> out(size_t{kWidth} * kHeight * 3, 0);
  // An odd remainder goes to the right or the bottom: a width of 267 leaves 26 black columns on
  // the left and 27 on the right.
  uint32_t left = (kWidth - width) / 2, top = (kHeight - height) / 2;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (const Tap& tap : down[y])
          sum += tap.weight * rows[(size_t{tap.source} * width + x) * 3 + c];
        // Second pass: columns are averaged and the result is put at its offset; pixels outside it
        // keep the 0 from the allocation, which is the black border.
        out[((top + y) * kWidth + left + x) * 3 + c] =
            static_cast<uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
      }
    }
  }
  image.width = kWidth;
  image.height = kHeight;
  image.rgb = std::move(out);
}

// Up to 256 colours: the exact palette, in order of first appearance.
bool ExactPalette(const Image& image, Screen& screen) {
  // Maps a colour packed as 0xRRGGBB to its palette index. The picture must be RGB and 320x200 by
  // now, as the loop below runs over the screen's 64,000 pixels.
  std::unordered_map<uint32_t, uint8_t> index_of;
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    const uint8_t* p = &image.rgb[i * 3];
    uint32_t key = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    auto found = index_of.find(key);
    if (found == index_of.end()) {
      // Fails at the 257th colour, before its index would wrap round to 0. The screen is then
      // partly filled, and Quantise has to replace both its pixels and its palette.
      if (index_of.size() == 256) return false;
      auto index = static_cast<uint8_t>(index_of.size());
      found = index_of.emplace(key, index).first;
      std::memcpy(&screen.palette[index * 3], p, 3);
    }
    screen.pixels[i] = found->second;
  }
  return true;
}

// libimagequant runs on OpenMP; on a machine with many cores a thread per
// core costs more in waking them than 64,000 pixels gain. A user's own
// OMP_NUM_THREADS still decides.
void LimitThreads() {
  constexpr int kThreads = 4;
  // Four threads at most, and fewer on a smaller machine: 2 processors give 2, 16 give 4.
  if (!std::getenv("OMP_NUM_THREADS")) omp_set_num_threads(std::min(kThreads, omp_get_num_procs()));
}

bool Quantise(const Image& image, Screen& screen, std::string& error) {
  // Clears what ExactPalette left before it gave up, so entries the new palette does not use are
  // black.
  screen.palette.fill(0);
  LimitThreads();
  // libimagequant reads this buffer in place and does not copy it, so it must live until the image
  // is destroyed below.
  std::vector<uint8_t> rgba(screen.pixels.size() * 4);
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    std::memcpy(&rgba[i * 4], &image.rgb[i * 3], 3);
    rgba[i * 4 + 3] = 0xFF;
  }
  liq_attr* attr = liq_attr_create();
  liq_image* input = attr ? liq_image_create_rgba(attr, rgba.data(), kWidth, kHeight, 0) : nullptr;
  liq_result* result = nullptr;
  // Stops at the first step that fails; a null attr has already made input null, so it never gets
  // to the library's calls here.
  bool ok = input && liq_set_max_colors(attr, 256) == LIQ_OK &&
            liq_image_quantize(input, attr, &result) == LIQ_OK;
  if (ok) {
    liq_set_dithering_level(result, 1.0f);
    ok = liq_write_remapped_image(result, input, screen.pixels.data(), screen.pixels.size()) ==
         LIQ_OK;
  }
  if (ok) {
    // Fetched after the remapping, because libimagequant may still adjust the palette while it
    // dithers.
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count && i < 256; ++i) {
      screen.palette[i * 3] = palette->entries[i].r;
      screen.palette[i * 3 + 1] = palette->entries[i].g;
      screen.palette[i * 3 + 2] = palette->entries[i].b;
    }
  } else {
    error = "libimagequant could not reduce the colours";
  }
  // Success and failure both pass here, so each object that was created is freed once.
  if (result) liq_result_destroy(result);
  if (input) liq_image_destroy(input);
  if (attr) liq_attr_destroy(attr);
  return ok;
}

// Low byte first, as PCX stores its words: 319 (013Fh) becomes 3Fh 01h.
void PutWord(std::string& out, size_t at, uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

// Runs stop at each row end, and a single pixel of C0h or above is written
// as a run of one, so any PCX reader sees the same pixels.
std::string EncodePcx(const Screen& screen) {
  // Fields not set below stay 0, among them the left and top edges of the picture's window at
  // bytes 4 to 7.
  std::string out(128, '\0');
  out[0] = 0x0A;  // PCX
  out[1] = 5;     // version with a 256-colour palette
  out[2] = 1;     // run-length coded
  out[3] = 8;     // bits per pixel
  // The window's right and bottom edges are inclusive, so they are 319 and 199.
  PutWord(out, 8, kWidth - 1);
  PutWord(out, 10, kHeight - 1);
  PutWord(out, 12, kWidth);
  PutWord(out, 14, kHeight);
  out[65] = 1;  // planes
  PutWord(out, 66, kWidth);
  PutWord(out, 68, 1);  // colour palette
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* row = &screen.pixels[y * kWidth];
    for (int x = 0; x < kWidth;) {
      uint8_t value = row[x];
      // A run is counted within this row and up to 63: 100 equal pixels become two runs, 63 (FFh)
      // and 37 (E5h), each followed by the value.
      int run = 1;
      while (x + run < kWidth && run < kMaxRun && row[x + run] == value) ++run;
      // A lone pixel of 07h is written as 07h, five of them as C5h 07h, and a lone C5h as C1h C5h,
      // since by itself it would be read as a run of five.
      if (run > 1 || value >= kRunFlag) out.push_back(static_cast<char>(kRunFlag | run));
      out.push_back(static_cast<char>(value));
      x += run;
    }
  }
  // The marker and the 768 palette bytes must be the very end of the file, because the palette is
  // looked for there.
  out.push_back(static_cast<char>(kPaletteMarker));
  out.append(reinterpret_cast<const char*>(screen.palette.data()), screen.palette.size());
  return out;
}

int Refuse(const std::string& path, const std::string& why) {
  Say(platform::ShownName(path) + ": " + why);
  return kExitRefused;
}

}  // namespace

int RunPng2Pcx(const Invocation& invocation) {
  bool fit = invocation.Has("--fit");
  const std::vector<std::string>& paths = invocation.paths;
  std::string bytes, error;
  if (!ReadFileBytes(paths[0], bytes, error)) {
    Say(error);
    return kExitRefused;
  }
  Image image;
  if (!DecodePng(bytes, image, !fit, error)) return Refuse(paths[0], error);
  if (image.width != kWidth || image.height != kHeight) Fit(image);

  Screen screen;
  if (image.indexed) {
    screen.pixels = image.indices;
    std::copy(image.palette.begin(), image.palette.end(), screen.palette.begin());
  } else if (!ExactPalette(image, screen) && !Quantise(image, screen, error)) {
    return Refuse(paths[0], error);
  }
  if (!WriteFileBytes(paths[1], EncodePcx(screen), error)) {
    Say(error);
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
