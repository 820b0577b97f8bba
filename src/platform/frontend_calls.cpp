// Out of line on purpose (machine_internal.h): the browser build names these
// functions as ones that never suspend the program.
#include "machine_internal.h"

namespace platform::internal {

[[gnu::noinline]] bool FrontendHasPointer() {
  Frontend* frontend = ActiveFrontend();
  return frontend && frontend->HasPointer();
}

[[gnu::noinline]] bool FrontendOwnsTerminal() {
  Frontend* frontend = ActiveFrontend();
  return frontend && frontend->OwnsTerminal();
}

[[gnu::noinline]] int FrontendQuitExitCode() {
  Frontend* frontend = ActiveFrontend();
  return frontend ? frontend->QuitExitCode() : 0;
}

[[gnu::noinline]] void FrontendBell() {
  if (Frontend* frontend = ActiveFrontend()) frontend->Bell();
}

[[gnu::noinline]] void FrontendShowPlace(const ShownPlace& place) {
  if (Frontend* frontend = ActiveFrontend()) frontend->ShowPlace(place);
}

[[gnu::noinline]] void FrontendShowNotice(ShownNotice notice, int number) {
  if (Frontend* frontend = ActiveFrontend()) frontend->ShowNotice(notice, number);
}

}  // namespace platform::internal
