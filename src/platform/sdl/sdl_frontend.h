// The window frontend itself, for the module's entry and for the tests that
// link it directly (the reader loads it through MakeSdlFrontend).
#pragma once

#include <memory>
#include <string>

#include "platform/frontends.h"

namespace platform::sdl {

std::unique_ptr<Frontend> MakeWindow(const FrontendOptions& options, std::string& error);

}  // namespace platform::sdl
