#include "shell/reader.h"

#include "platform/runtime.h"
#include "shell/shell_steps.h"

int RunReader(const std::vector<std::string>& dos_parameters, const StartPlace& start) {
  // Registered before the first poll, so a quit request at any point ends
  // the run the normal way and keeps the bookmarks of the session.
  platform::SetQuitHook(ShutDown);
  platform::SetSaveHook(KeepSession);
  StartUp(dos_parameters, !start.Given());
  if (start.Given()) GoToStartPlace(start);
  RunMainLoop();
  ShutDown();
  return 0;
}
