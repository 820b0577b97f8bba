// Picture files read for the tools as the reader reads them, in bounded
// memory and time whatever their size.
#pragma once

#include <string>

#include "picture/pcx_decoder.h"

namespace tool {

// Decodes the picture in fd exactly as the reader does: chunks of 4,096
// bytes until its 200th row, then the last 768 bytes of what follows as
// the palette (reached by seeking in a file, streamed from a pipe). False
// with a message when it cannot be read; too_short when it is shorter
// than the 128-byte header (nothing is decoded then). header receives the
// file's first 128 bytes.
bool DecodePcxFd(int fd, PcxPicture& picture, std::string& header, bool& too_short,
                 std::string& error);

// The 320x200 screen a decoded picture shows, as a palette PNG with the
// file's own palette (8-bit components, before the DAC drops them to 6
// bits). The same picture gives the same bytes. False when libpng fails.
bool EncodePalettePng(const PcxPicture& picture, std::string& out);

}  // namespace tool
