// Bytes from a terminal, from anywhere, through the terminal frontend's key
// decoder: every input it gives is one a BIOS or a mouse driver could give,
// and once the escape wait has passed no byte is left waiting.
#include <algorithm>
#include <string_view>

#include "fuzz_check.h"
#include "terminal/key_decoder.h"

namespace {

using platform::terminal::KeyDecoder;
using platform::terminal::NamedKey;
using platform::terminal::TermInput;

constexpr int kEscapeWaitMs = 25;

// Sequences terminfo entries name for keys, some of them prefixes of the
// general rules' own sequences.
struct Entry {
  const char* bytes;
  NamedKey key;
};
constexpr Entry kTerminfo[] = {
    {"\x1bOP", NamedKey::F1},    {"\x1b[[A", NamedKey::F1},  {"\x1b[11~", NamedKey::F1},
    {"\x1b[A", NamedKey::Up},    {"\x1bOA", NamedKey::Up},   {"\x1b[1~", NamedKey::Home},
    {"\x1b[4~", NamedKey::End},  {"\x1b[2~", NamedKey::Ins}, {"\x1b[3~", NamedKey::Del},
    {"\x1b[24~", NamedKey::F12}, {"\x1b", NamedKey::F2},     {"\x1b[M", NamedKey::F3},
};

void Drain(KeyDecoder& decoder, int64_t now_ms) {
  TermInput input;
  while (decoder.Next(input, now_ms)) {
    switch (input.kind) {
      case TermInput::Kind::Key:
        FUZZ_CHECK(input.ascii != 0 || input.scan != 0);
        break;
      case TermInput::Kind::Mouse:
        // The cell is the terminal's word; the frontend keeps it inside the grid.
        FUZZ_CHECK(input.buttons <= 3);
        break;
      case TermInput::Kind::Closed:
        break;
    }
    int wait = decoder.MsUntilTimeout(now_ms);
    FUZZ_CHECK(wait >= -1 && wait <= kEscapeWaitMs);
  }
}

}  // namespace

// The input: one byte choosing terminfo entries, then feeds, each a length
// byte (1-16), a byte of milliseconds since the last feed (0-63), and the
// bytes that arrived.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  KeyDecoder decoder(kEscapeWaitMs);
  for (size_t i = 0; i < sizeof kTerminfo / sizeof kTerminfo[0]; ++i) {
    if (data[0] >> (i % 8) & 1) decoder.AddSequence(kTerminfo[i].bytes, kTerminfo[i].key);
  }
  int64_t now_ms = 1000;
  size_t pos = 1;
  while (pos + 2 <= size) {
    size_t length = data[pos] % 16 + 1;
    now_ms += data[pos + 1] % 64;
    pos += 2;
    length = std::min(length, size - pos);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data) + pos, length), now_ms);
    pos += length;
    Drain(decoder, now_ms);
  }
  // Nothing more arrives: every unfinished sequence times out.
  for (size_t round = 0; round <= size && decoder.HasPending(); ++round) {
    now_ms += kEscapeWaitMs;
    Drain(decoder, now_ms);
  }
  FUZZ_CHECK(!decoder.HasPending());
  FUZZ_CHECK(decoder.MsUntilTimeout(now_ms) == -1);
  return 0;
}
