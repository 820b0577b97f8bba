// zara10-tool pcx2png: a picture file as the reader shows it, to a PNG.
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "picture/pcx_decoder.h"
#include "picture_file.h"

namespace tool {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zara10-tool pcx2png IN.PCX OUT.png\n"
               "  Decodes a 256-colour PCX picture exactly as the reader does and writes\n"
               "  the 320x200 screen it shows as a palette PNG with the file's own palette\n"
               "  (8-bit components, before the DAC drops them to 6 bits).\n");
  return kExitRefused;
}

// The reader decodes any file; a header of another kind still deserves a word.
void WarnAboutHeader(const std::string& path, const std::string& bytes) {
  auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (at(0) != 0x0A || at(3) != 8 || at(65) != 1) {
    std::fprintf(stderr,
                 "zara10-tool pcx2png: %s: warning: not an 8-bit one-plane PCX; decoded as the "
                 "reader would decode it\n",
                 path.c_str());
  }
}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

bool EncodePng(const PcxPicture& picture, std::string& out) {
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer.png) return false;
  writer.info = png_create_info_struct(writer.png);
  if (!writer.info || setjmp(png_jmpbuf(writer.png))) return false;
  png_set_write_fn(writer.png, &out, AppendToString, nullptr);
  png_set_IHDR(writer.png, writer.info, ScreenWidth, ScreenRows, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette pictures gain nothing from row filters; leaving them out is
  // both smaller and quicker.
  png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Deflate is most of the command's time; level 4 takes a quarter less of
  // it than the default for files some 4% larger.
  png_set_compression_level(writer.png, 4);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {picture.Palette[i * 3], picture.Palette[i * 3 + 1], picture.Palette[i * 3 + 2]};
  }
  png_set_PLTE(writer.png, writer.info, colours, 256);
  png_write_info(writer.png, writer.info);
  for (int y = 0; y < ScreenRows; ++y) {
    png_write_row(writer.png, const_cast<png_bytep>(picture.Pixels + y * ScreenWidth));
  }
  png_write_end(writer.png, nullptr);
  return true;
}

}  // namespace

int RunPcx2Png(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return Usage();
  std::string header, error;
  platform::BeneathFd in;
  auto picture = std::make_unique<PcxPicture>();
  bool too_short = false;
  if (!OpenInput(args[0], in, error)) {
    std::fprintf(stderr, "zara10-tool pcx2png: %s\n", error.c_str());
    return kExitRefused;
  }
  if (!DecodePcxFd(in.get(), *picture, header, too_short, error) && !too_short) {
    std::fprintf(stderr, "zara10-tool pcx2png: %s: %s\n", args[0].c_str(), error.c_str());
    return kExitRefused;
  }
  if (too_short) {
    std::fprintf(stderr,
                 "zara10-tool pcx2png: %s: not a picture: shorter than the 128-byte PCX header\n",
                 args[0].c_str());
    return kExitRefused;
  }
  WarnAboutHeader(args[0], header);
  if (!picture->HasPalette) {
    std::fprintf(stderr,
                 "zara10-tool pcx2png: %s: warning: nothing follows the pixel data, so there "
                 "is no palette; written black, as the reader shows it\n",
                 args[0].c_str());
  }
  std::string png;
  if (!EncodePng(*picture, png)) {
    std::fprintf(stderr, "zara10-tool pcx2png: cannot encode the PNG\n");
    return kExitFailed;
  }
  if (!WriteFileBytes(args[1], png, error)) {
    std::fprintf(stderr, "zara10-tool pcx2png: %s\n", error.c_str());
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
