// The window frontend itself, for the module's entry and for the tests that
// link it directly (the reader loads it through MakeWindowFrontend).
#pragma once

#include <memory>
#include <string>

#include "frontends/frontends.h"

namespace platform::window {

std::unique_ptr<Frontend> MakeWindow(const FrontendOptions& options, std::string& error);

}  // namespace platform::window
