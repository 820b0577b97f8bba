// Build-time program: the desktop icon, drawn from the first title picture
// of the sample issue as the reader shows it (the project's icon: see
// tools/issue_icon.h).
//
//   make_icon PICTURE.PCX SIZE OUT.png
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/render.h"
#include "issue_icon.h"
#include "picture/pcx_decoder.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_icon: %s\n", message.c_str());
  std::exit(1);
}

int Number(const char* text, int low, int high) {
  int value = 0;
  std::string_view view(text);
  auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size() || value < low || value > high) {
    Fail(std::string("'") + text + "' must be a number from " + std::to_string(low) + " to " +
         std::to_string(high));
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: make_icon PICTURE.PCX SIZE OUT.png");
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = std::make_unique<PcxPicture>();
  if (!in || !DecodePcxFile(file.data(), file.size(), *picture) || !picture->HasPalette) {
    Fail(std::string("cannot read the picture ") + argv[1]);
  }
  int size = Number(argv[2], 1, 1024);
  if (!platform::WritePng(argv[3], tool::DrawIcon(*picture, tool::kIconSquare, size))) {
    Fail(std::string("cannot write ") + argv[3]);
  }
}
