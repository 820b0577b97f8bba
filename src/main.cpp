// zara10: command line and frontend choice. Filled in with the platform.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("zara10 0.1.0");
      return 0;
    }
  }
  std::puts("usage: zara10 [DOS parameters] [--options]");
  return 0;
}
