/*
 * Makes no terminal frontend: a call sets the error text and returns null.
 */
#include "platform/frontends.h"

namespace platform {

std::unique_ptr<Frontend> MakeTermFrontend(const FrontendOptions&, std::string& error) {
  error = "the terminal frontend is not built yet";
  return nullptr;
}

}  // namespace platform
