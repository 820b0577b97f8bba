// A save's system calls are started again when a signal cuts them short:
// the quit that the signal asks for waits for the save's end, and giving
// up on EINTR would end the run with the old bytes.
#pragma once

#include <cerrno>

namespace platform {

template <typename Call>
int Retried(Call call) {
  int result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace platform
