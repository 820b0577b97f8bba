// A shot as the window or the page presents it, for the browser tests,
// which compare the canvas through the one derivation the frontends use:
//   present_shot SHOT_WIDTH SHOT_HEIGHT CELL_WIDTH WIDTH HEIGHT < shot.rgb > shown.rgb
// Raw 8-bit RGB in and out.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "frontends/monitor.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: present_shot SHOT_WIDTH SHOT_HEIGHT CELL_WIDTH WIDTH HEIGHT\n";
    return 2;
  }
  int values[5];
  for (int i = 0; i < 5; ++i) {
    values[i] = std::atoi(argv[i + 1]);
    if (values[i] <= 0 || values[i] > 8192) {
      std::cerr << "present_shot: bad number '" << argv[i + 1] << "'\n";
      return 2;
    }
  }
  platform::RgbImage shot;
  shot.width = values[0];
  shot.height = values[1];
  std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (bytes.size() != static_cast<size_t>(shot.width) * shot.height * 3) {
    std::cerr << "present_shot: " << bytes.size() << " bytes are not a " << shot.width << "x"
              << shot.height << " RGB image\n";
    return 2;
  }
  shot.pixels.assign(bytes.begin(), bytes.end());
  platform::RgbImage shown =
      platform::ScaleByArea(platform::MonitorImage(shot, values[2]), values[3], values[4]);
  std::fwrite(shown.pixels.data(), 1, shown.pixels.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
