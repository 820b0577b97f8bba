// The check that both sides of the module table make before anything else
// crosses it.
#include <cstring>
#include <string>

#include "frontends/frontend_module.h"

namespace platform {
namespace {

// Pairs the words used in a mismatch message with a member of Zara10ModuleShapes, so one loop can
// compare that member on both sides.
struct NamedShape {
  const char* name;
  Zara10Shape Zara10ModuleShapes::*shape;
};

constexpr NamedShape kShapes[] = {
    {"a host table", &Zara10ModuleShapes::host},
    {"an options table", &Zara10ModuleShapes::options},
    {"a frontend table", &Zara10ModuleShapes::frontend},
    {"a display state", &Zara10ModuleShapes::display_state},
    {"an input event", &Zara10ModuleShapes::input_event},
};

std::string Bytes(const Zara10Shape& shape) {
  return std::to_string(shape.size) + " bytes (aligned to " + std::to_string(shape.align) + ")";
}

}  // namespace

// Stops at the first difference and describes it in why, which stays untouched when everything
// matches. The reader's version and the frontend name must not be null, since they are used
// unchecked.
bool ShapesMatch(const Zara10ModuleShapes& reader, const Zara10ModuleShapes& module,
                 const char* frontend, std::string& why) {
  const std::string install = ": install the same version of both";
  // A null module version becomes text here because strcmp and the message below both need a real
  // string.
  const char* module_version = module.version ? module.version : "unknown";
  if (std::strcmp(reader.version, module_version) != 0) {
    why = std::string("the ") + frontend + " frontend is version " + module_version +
          ", this zara10 is " + reader.version + install;
    return false;
  }
  for (const NamedShape& named : kShapes) {
    const Zara10Shape& ours = reader.*named.shape;
    const Zara10Shape& theirs = module.*named.shape;
    // Equal sizes are not enough: 16 bytes aligned to 4 and 16 aligned to 8 still count as a
    // mismatch.
    if (ours.size != theirs.size || ours.align != theirs.align) {
      why = std::string("the ") + frontend + " frontend was built with " + named.name + " of " +
            Bytes(theirs) + ", this zara10 with " + Bytes(ours) + install;
      return false;
    }
  }
  return true;
}

}  // namespace platform
