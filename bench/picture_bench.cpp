// The picture viewer's costs: decoding a 320x200 picture into mode-13h
// memory (the goal is 100 us at most), and a whole ShowPicture on the
// emulated PC with its 32 fade steps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "picture/pcx_decoder.h"
#include "picture/picture.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "support/null_frontend.h"

namespace {

// Runs of up to 63 within a row; a single C0h or above as a run of one.
std::string EncodePicture(const std::vector<uint8_t>& pixels) {
  std::string out(128, '\0');
  out[0] = 0x0A;
  out[3] = 8;
  out[65] = 1;
  out[66] = static_cast<char>(320 & 0xFF);
  out[67] = static_cast<char>(320 >> 8);
  for (int y = 0; y < 200; ++y) {
    const uint8_t* row = &pixels[y * 320];
    for (int x = 0; x < 320;) {
      int run = 1;
      while (x + run < 320 && run < 63 && row[x + run] == row[x]) ++run;
      if (run > 1 || row[x] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
      out.push_back(static_cast<char>(row[x]));
      x += run;
    }
  }
  out.push_back('\x0C');
  for (int i = 0; i < 768; ++i) out.push_back(static_cast<char>(i / 3));
  return out;
}

// A drawing: every pixel a different neighbour, the hardest case for the
// run-length code (about one file byte per pixel, a third of them escaped).
std::vector<uint8_t> Plasma() {
  std::vector<uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      double v = std::sin(x / 9.0) + std::sin(y / 7.0) + std::sin((x + y) / 13.0);
      pixels[y * 320 + x] = static_cast<uint8_t>((v + 3) / 6 * 255 + (x & 1));
    }
  }
  return pixels;
}

// Flat areas: long runs, as in a cartoon or a title screen.
std::vector<uint8_t> Bands() {
  std::vector<uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) pixels[y * 320 + x] = static_cast<uint8_t>(x / 40 + y / 25 * 8);
  }
  return pixels;
}

// As the viewer reads the file: chunks of 4,096 bytes into the decoder.
void DecodeInChunks(const std::string& file, uint8_t* screen) {
  PcxDecoder decoder;
  StartPcxDecoder(decoder, screen);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  for (size_t read = 0; read < file.size() && !PcxRowsDone(decoder);) {
    auto length = static_cast<uint16_t>(std::min<size_t>(PcxChunkBytes, file.size() - read));
    DecodePcxChunk(decoder, bytes + read, length);
    read += length;
  }
}

void BM_DecodeToScreen(benchmark::State& state, const std::vector<uint8_t>& pixels) {
  const std::string file = EncodePicture(pixels);
  std::vector<uint8_t> screen(65536);
  for (auto _ : state) {
    DecodeInChunks(file, screen.data());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK_CAPTURE(BM_DecodeToScreen, plasma, Plasma())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeToScreen, bands, Bands())->Unit(benchmark::kMicrosecond);

// Headless-like: a virtual clock, and a key whenever the program asks.
std::unique_ptr<platform::Frontend> KeyFrontend() {
  platform::NullFrontend::Settings settings;
  settings.has_pointer = false;
  settings.keep_display = false;  // not part of what is measured
  platform::InputEvent escape;
  escape.kind = platform::InputEvent::Kind::Key;
  escape.ascii = 27;
  settings.always = escape;
  return std::make_unique<platform::NullFrontend>(settings);
}

// The whole call: mode set, file read in chunks, 16 steps in and 16 out
// of 256 DAC entries each, every present compared against the last.
void BM_ShowPicture(benchmark::State& state) {
  std::string dir =
      std::filesystem::temp_directory_path() / ("zara10-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir + "/GFX");
  std::ofstream(dir + "/GFX/PLASMA.PCX", std::ios::binary) << EncodePicture(Plasma());
  platform::MachineOptions options;
  options.issue_dir = dir;
  platform::StartMachine(options, KeyFrontend());
  CountedString<255> name;
  name.Assign("GFX\\PLASMA.PCX");
  for (auto _ : state) ShowPicture(name, 1);
  platform::StopMachine();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShowPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
