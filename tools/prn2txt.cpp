// zara10-tool prn2txt: a printer file of raw code-page bytes to UTF-8 text.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "platform/codepage.h"

namespace tool {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zara10-tool prn2txt IN.PRN [OUT.txt]\n"
               "  Turns what the reader printed (LPT1.PRN, raw code-page bytes) into\n"
               "  UTF-8 text, to OUT.txt or, without it, to standard output. Line\n"
               "  ends and form feeds stay as they are.\n");
  return kExitRefused;
}

}  // namespace

int RunPrn2Txt(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // An argument that starts with a dash and is longer than the dash itself is taken for an
    // option, and there are none, so it brings up the usage text. A lone "-" passes as a file
    // name.
    if (arg.size() > 1 && arg[0] == '-') return Usage();
  }
  if (args.empty() || args.size() > 2) return Usage();
  StreamOutput out(args.size() == 2 ? args[1] : "");
  std::string error;
  // Each piece is converted by itself, with nothing carried over from the one before; the result
  // of the write goes back to ReadInPieces.
  auto convert = [&](std::string_view piece) {
    return out.Write(platform::PrinterBytesToUtf8(piece));
  };
  // A failed read ends with kExitRefused, a failure that Finish reports with kExitFailed.
  if (!ReadInPieces(args[0], convert, error)) {
    std::fprintf(stderr, "zara10-tool prn2txt: %s\n", error.c_str());
    return kExitRefused;
  }
  if (!out.Finish()) {
    std::fprintf(stderr, "zara10-tool prn2txt: %s\n", out.error().c_str());
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
