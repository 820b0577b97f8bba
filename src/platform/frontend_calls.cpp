// Out of line on purpose (ZARA10_RETURNS_AT_ONCE in machine_internal.h): the
// browser build names these functions as ones that never suspend the
// program.
#include "machine_internal.h"

namespace platform::internal {

bool FrontendHasPointer() {
  Frontend* frontend = ActiveFrontend();
  return frontend && frontend->HasPointer();
}

bool FrontendOwnsTerminal() {
  Frontend* frontend = ActiveFrontend();
  return frontend && frontend->OwnsTerminal();
}

int FrontendQuitExitCode() {
  Frontend* frontend = ActiveFrontend();
  return frontend ? frontend->QuitExitCode() : 0;
}

void FrontendBell() {
  if (Frontend* frontend = ActiveFrontend()) frontend->Bell();
}

void FrontendShowPlace(const ShownPlace& place) {
  if (Frontend* frontend = ActiveFrontend()) frontend->ShowPlace(place);
}

void FrontendTellNotice(ShownNotice notice, int number) {
  if (Frontend* frontend = ActiveFrontend()) frontend->TellNotice(notice, number);
}

}  // namespace platform::internal
