#include "viewer/scramble.h"

namespace {

constexpr uint8_t kLineEndByte = 13;
constexpr uint8_t kFileEndByte = 26;

// Entries 1..255 are a permutation of the codes 0..254 (255 is the length
// byte and so is reached through stored byte 0). Stepping by 97, which shares
// no factor with 255, visits every code once; the two entries that can never
// be read (13 and 26) are then swapped to hold the two codes given up.
constexpr std::array<uint8_t, 256> MakeBlock() {
  std::array<uint8_t, 256> block{};
  block[0] = 255;
  for (int stored = 1; stored <= 255; ++stored) {
    block[stored] = static_cast<uint8_t>((stored * 97 + 41) % 255);
  }
  auto give_up = [&block](uint8_t code, uint8_t stored) {
    for (int other = 1; other <= 255; ++other) {
      if (block[other] == code) {
        block[other] = block[stored];
        block[stored] = code;
        return;
      }
    }
  };
  give_up(UnstorableCodeBlank, kLineEndByte);
  give_up(UnstorableCodeHouse, kFileEndByte);
  return block;
}

constexpr std::array<uint8_t, 256> kBlock = MakeBlock();
static_assert(kBlock[0] == 255);
static_assert(kBlock[kLineEndByte] == UnstorableCodeBlank);
static_assert(kBlock[kFileEndByte] == UnstorableCodeHouse);

constexpr std::array<int16_t, 256> MakeInverse() {
  std::array<int16_t, 256> inverse{};
  for (auto& entry : inverse) entry = -1;
  for (int stored = 0; stored <= 255; ++stored) {
    if (stored == kLineEndByte || stored == kFileEndByte) continue;
    inverse[kBlock[stored]] = static_cast<int16_t>(stored);
  }
  return inverse;
}

constexpr std::array<int16_t, 256> kInverse = MakeInverse();

}  // namespace

const std::array<uint8_t, 256>& ScrambleBlock() {
  return kBlock;
}

std::optional<uint8_t> ScrambleCode(uint8_t shown) {
  if (kInverse[shown] < 0) return std::nullopt;
  return static_cast<uint8_t>(kInverse[shown]);
}
