// A frontend module of another make: its table says its display state is
// larger than the reader's, and it never looks at the host's. The reader
// must refuse it before it calls any of its frontend.
#include <cstdlib>

#include "frontends/frontend_module.h"

namespace {

void Present(void*, const void*) {
  std::abort();
}
int WaitEvent(void*, void*, int32_t) {
  std::abort();
}
void Bell(void*) {
  std::abort();
}
void PrepareFile(void*, const char*, size_t) {
  std::abort();
}
void Destroy(void*) {}

}  // namespace

extern "C" __attribute__((visibility("default"))) int zara10_window_frontend(
    const Zara10ModuleHost* host, const Zara10ModuleOptions*, Zara10Frontend* frontend, char*,
    size_t) {
  frontend->shapes = host->shapes;
  frontend->shapes.display_state.size += 8;
  frontend->self = frontend;
  frontend->caps = {1, 0, 0, 0};
  frontend->present = &Present;
  frontend->wait_event = &WaitEvent;
  frontend->bell = &Bell;
  frontend->prepare_file = &PrepareFile;
  frontend->destroy = &Destroy;
  return 1;
}
