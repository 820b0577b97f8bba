// The terminal frontend of a build that left it out (ZARA10_TERMINAL=OFF).
#include "platform/frontends.h"

namespace platform {

std::unique_ptr<Frontend> MakeTermFrontend(const FrontendOptions&, std::string& error) {
  error = "this zara10 was built without the terminal frontend (ZARA10_TERMINAL=OFF)";
  return nullptr;
}

}  // namespace platform
