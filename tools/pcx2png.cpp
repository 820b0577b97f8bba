// zara10-tool pcx2png: a picture file as the reader shows it, to a PNG.
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "picture/pcx_decoder.h"
#include "picture_file.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

// The reader decodes any file; a header of another kind still deserves a word.
void WarnAboutHeader(const std::string& path, const std::string& bytes) {
  // Reads up to offset 65, so the header must hold at least 66 bytes; RunPcx2Png calls this only
  // once the too-short case has returned.
  auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (at(0) != 0x0A || at(3) != 8 || at(65) != 1) {
    Say(platform::ShownName(path) +
        ": warning: not an 8-bit one-plane PCX; decoded as the reader would decode it");
  }
}

}  // namespace

int RunPcx2Png(const Invocation& invocation) {
  const std::string& in_path = invocation.paths[0];
  const std::string shown = platform::ShownName(in_path);
  std::string header, error;
  platform::BeneathFd in;
  auto picture = std::make_unique<PcxPicture>();
  bool too_short = false;
  if (!OpenInput(in_path, in, error)) {
    Say(error);
    return kExitRefused;
  }
  // A false return can also mean a short file, so that case is let through here to get its own
  // message below instead of the general error.
  if (!DecodePcxFd(in.get(), *picture, header, too_short, error) && !too_short) {
    Say(shown + ": " + error);
    return kExitRefused;
  }
  if (too_short) {
    Say(shown + ": not a picture: shorter than the 128-byte PCX header");
    return kExitRefused;
  }
  WarnAboutHeader(in_path, header);
  // A missing palette only earns a warning: the PNG is still written and the exit code stays 0.
  if (!picture->HasPalette) {
    Say(shown +
        ": warning: nothing follows the pixel data, so there is no palette; written black, as "
        "the reader shows it");
  }
  std::string png;
  if (!EncodePalettePng(*picture, png)) {
    Say("cannot encode the PNG");
    return kExitFailed;
  }
  // Reached only with a complete PNG in memory, so a picture that fails to decode or encode does
  // not touch the output path.
  if (!WriteFileBytes(invocation.paths[1], png, error)) {
    Say(error);
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
