// The display path: text written into video memory and presented to the
// headless frontend, and the renderer that the window and `shot` share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/frontends.h"
#include "frontends/monitor.h"
#include "frontends/render.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace {

// A headless machine whose script is empty: nothing here waits for input.
void StartHeadlessMachine() {
  static bool started = false;
  if (started) return;
  started = true;
  char path[] = "/tmp/zara10-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  platform::FrontendOptions options;
  options.script = path;
  std::string error;
  std::unique_ptr<platform::Frontend> frontend = platform::MakeHeadlessFrontend(options, error);
  unlink(path);
  if (!frontend) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    std::exit(1);
  }
  platform::StartMachine(platform::MachineOptions{}, std::move(frontend));
}

// Every cell rewritten (a new character each round, so every present is a
// real change), then presented as a poll would.
void BM_TextScreenWrittenAndPresented(benchmark::State& state) {
  StartHeadlessMachine();
  uint8_t round = 0;
  for (auto _ : state) {
    ++round;
    for (uint16_t cell = 0; cell < 80 * 25; ++cell) {
      platform::PokeByte(platform::kColourTextSegment, static_cast<uint16_t>(cell * 2),
                         static_cast<uint8_t>('A' + (cell + round) % 26));
      platform::PokeByte(platform::kColourTextSegment, static_cast<uint16_t>(cell * 2 + 1), 0x1E);
    }
    platform::PresentIfChanged();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextScreenWrittenAndPresented);

struct SampleDisplay {
  std::vector<uint8_t> text = std::vector<uint8_t>(platform::kTextScreenBytes);
  std::vector<uint8_t> pixels = std::vector<uint8_t>(platform::kVgaPixelBytes);
  std::vector<uint8_t> dac = std::vector<uint8_t>(platform::kDacBytes);
  platform::DisplayState state;
  SampleDisplay() {
    for (size_t i = 0; i < 2000; ++i) {
      text[i * 2] = static_cast<uint8_t>(i);
      text[i * 2 + 1] = static_cast<uint8_t>(i * 7);
    }
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(i % 64);
    state.text_cells = text.data();
    state.vga_pixels = pixels.data();
    state.dac = dac.data();
    state.pointer_visible = true;
  }
};

// One window frame of text (720x400).
void BM_RenderText(benchmark::State& state) {
  SampleDisplay display;
  for (auto _ : state) {
    platform::RgbImage image = platform::RenderText(display.state, 9);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderText);

// One window frame of mode 13h (320x200).
void BM_RenderGraphics(benchmark::State& state) {
  SampleDisplay display;
  display.state.graphics = true;
  for (auto _ : state) {
    platform::RgbImage image = platform::RenderGraphics(display.state);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderGraphics);

// Mode 13h as the window and the page show it: the monitor frame (720x400,
// 320 columns spread over 720).
void BM_RenderMonitorGraphics(benchmark::State& state) {
  SampleDisplay display;
  display.state.graphics = true;
  for (auto _ : state) {
    platform::RgbImage image = platform::RenderMonitor(display.state, 9);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderMonitorGraphics);

// One frame of a fade in a 4:3 window at scale 2 (1440x1080): the picture
// resampled by area from its monitor frame.
void BM_PresentFourThirdsTwice(benchmark::State& state) {
  SampleDisplay display;
  display.state.graphics = true;
  for (auto _ : state) {
    platform::RgbImage image =
        platform::ScaleByArea(platform::RenderMonitor(display.state, 9), 1440, 1080);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFourThirdsTwice);

}  // namespace

BENCHMARK_MAIN();
