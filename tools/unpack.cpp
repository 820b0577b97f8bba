// zara10-tool unpack: an article file back to UTF-8 text.
#include <string>
#include <vector>

#include "article_text.h"
#include "command.h"
#include "file_bytes.h"
#include "platform/codepage.h"
#include "platform/shown_name.h"

namespace tool {
namespace {

// What RunUnpack and the UnpackLine callback share: the input name for warnings, the output, and
// whether the line limit was hit.
struct Unpacking {
  Unpacking(std::string in, const std::string& out_path) : in_path(std::move(in)), out(out_path) {}
  std::string in_path;
  StreamOutput out;  // to OUT.txt, or to standard output
  bool too_many = false;
};

// A stored line is the shown line reversed, and the reader reads only the
// first 255 stored bytes of a line: of a longer line it shows the part that
// starts 255 characters before the line's end, cut to the viewer's width.
void WarnLongLine(const std::string& path, const StoredLine& line) {
  if (line.length <= kArticleWidth) return;
  const std::string where = platform::ShownName(path) + ":" + std::to_string(line.number);
  if (line.length <= kReaderLineBytes) {
    Say(where + ": longer than " + std::to_string(kArticleWidth) +
        " characters; the reader shows only the first " + std::to_string(kArticleWidth));
    return;
  }
  unsigned long long first = line.length - kReaderLineBytes + 1;
  unsigned long long last = first + kArticleWidth - 1;
  Say(where + ": " + std::to_string(line.length) + " characters, more than the " +
      std::to_string(kReaderLineBytes) +
      " stored bytes the reader reads of a line (they hold its end); the reader shows only "
      "characters " +
      std::to_string(first) + "-" + std::to_string(last));
  if (line.length > line.bytes.size()) {
    Say(where + ": only its last " + std::to_string(line.bytes.size()) + " characters are written");
  }
}

// Called by StoredLines for each line; context must point to an Unpacking. The line numbered
// kMaxArticleLines is still written, the next one sets too_many and returns false to stop.
bool UnpackLine(const StoredLine& line, void* context) {
  auto& unpacking = *static_cast<Unpacking*>(context);
  if (line.number > kMaxArticleLines) {
    unpacking.too_many = true;
    return false;
  }
  WarnLongLine(unpacking.in_path, line);
  // ShownLine gets the code-page bytes, before the conversion: in UTF-8 a character may take
  // several bytes, which could not be reversed one by one.
  return unpacking.out.Write(platform::CodePageToUtf8(ShownLine(line.bytes)) + "\n");
}

}  // namespace

int RunUnpack(const Invocation& invocation) {
  const std::vector<std::string>& paths = invocation.paths;
  Unpacking unpacking{paths[0], paths.size() == 2 ? paths[1] : ""};
  StoredLines lines(UnpackLine, &unpacking);
  std::string error;
  if (!ReadInPieces(
          paths[0], [&](std::string_view piece) { return lines.Feed(piece); }, error)) {
    Say(error);
    return kExitRefused;
  }
  lines.Finish();
  if (unpacking.too_many) {
    Say(platform::ShownName(paths[0]) + ": more than " + std::to_string(kMaxArticleLines) +
        " lines; the reader shows only those, and so does this");
  }
  if (!unpacking.out.Finish()) {
    Say(unpacking.out.error());
    return kExitFailed;
  }
  return 0;
}

}  // namespace tool
