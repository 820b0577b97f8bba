// zara10-tool pcx2png: a picture file as the reader shows it, to a PNG.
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
  // Reads up to byte 65, so it needs a header that DecodePcxFd has filled. In a PCX header, byte 0
  // is the format's mark, byte 3 the bits per pixel and byte 65 the number of planes.
  auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (at(0) != 0x0A || at(3) != 8 || at(65) != 1) {
    std::fprintf(stderr,
                 "zara10-tool pcx2png: %s: warning: not an 8-bit one-plane PCX; decoded as the "
                 "reader would decode it\n",
                 path.c_str());
  }
}

}  // namespace

int RunPcx2Png(const std::vector<std::string>& args) {
  // The command has no options, so a path that begins with "-" is refused, a lone "-" included.
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return Usage();
  std::string header, error;
  platform::BeneathFd in;
  auto picture = std::make_unique<PcxPicture>();
  bool too_short = false;
  if (!OpenInput(args[0], in, error)) {
    std::fprintf(stderr, "zara10-tool pcx2png: %s\n", error.c_str());
    return kExitRefused;
  }
  // A file that is too short also makes the decoder return false, but without a message in error;
  // it is let through here to get its own text below.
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
  // The short-file return above guarantees that header holds its 128 bytes by now.
  WarnAboutHeader(args[0], header);
  // Only a warning: the pixels were decoded, and the PNG is still written.
  if (!picture->HasPalette) {
    std::fprintf(stderr,
                 "zara10-tool pcx2png: %s: warning: nothing follows the pixel data, so there "
                 "is no palette; written black, as the reader shows it\n",
                 args[0].c_str());
  }
  // The whole PNG is built in memory first, so a failed encoding leaves the output path untouched.
  std::string png;
  if (!EncodePalettePng(*picture, png)) {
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
