/*
 * Makes no window: a call sets the error text and returns null.
 */
#include "platform/frontends.h"

namespace platform {

std::unique_ptr<Frontend> MakeSdlFrontend(const FrontendOptions&, std::string& error) {
  error = "the window frontend is not built yet";
  return nullptr;
}

}  // namespace platform
