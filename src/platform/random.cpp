#include <time.h>

#include "machine_internal.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/random.h"

namespace platform {
namespace {

uint64_t state = 0;

// splitmix64: small, fast, and the same sequence on every machine.
uint64_t Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Randomize() {
  if (Options().seed) {
    state = *Options().seed;
    return;
  }
  // The wall clock, not the machine clock: a virtual clock reads the same
  // at every start.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  state = static_cast<uint64_t>(now.tv_sec) * 1'000'000'000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint32_t Random(uint32_t range) {
  if (range == 0) return 0;
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t value = Next();
  while (value >= limit) value = Next();
  return static_cast<uint32_t>(value % range);
}

namespace internal {

void ResetRandom(uint32_t seed) {
  state = seed;
}

}  // namespace internal
}  // namespace platform
