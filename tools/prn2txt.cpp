// zara10-tool prn2txt: a printer file of raw code-page bytes to UTF-8 text.
#include <string>
#include <vector>

#include "command.h"
#include "file_bytes.h"
#include "platform/codepage.h"

namespace tool {
int RunPrn2Txt(const Invocation& invocation) {
  const std::vector<std::string>& args = invocation.paths;
  StreamOutput out(args.size() == 2 ? args[1] : "");
  std::string error;
  auto convert = [&](std::string_view piece) {
    return out.Write(platform::PrinterBytesToUtf8(piece));
  };
  if (!ReadInPieces(args[0], convert, error)) {
    Say(error);
    return kExitRefused;
  }
  if (!out.Finish()) {
    Say(out.error());
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
