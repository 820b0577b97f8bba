// What the emulated PC costs the reader at its hot spots: an idle point,
// a present check of a full mode-13h frame, a palette load, text-file lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/bios_video.h"
#include "platform/dos_file.h"
#include "platform/dos_text_file.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/vga.h"
#include "support/null_frontend.h"

namespace {

// Headless-like: a virtual clock, and never any input.
std::unique_ptr<platform::Frontend> QuietFrontend() {
  platform::NullFrontend::Settings settings;
  settings.keep_display = false;  // not part of what is measured
  return std::make_unique<platform::NullFrontend>(settings);
}

// Each benchmark pairs this with StopMachine, outside its timed loop. The default folder serves
// those that open no issue file.
void Start(const std::string& issue_dir = ".") {
  platform::MachineOptions options;
  options.issue_dir = issue_dir;
  platform::StartMachine(options, QuietFrontend());
}

void BM_IdlePointTextUnchanged(benchmark::State& state) {
  Start();
  for (auto _ : state) platform::IdlePoll();
  platform::StopMachine();
}
BENCHMARK(BM_IdlePointTextUnchanged);

void BM_PresentCheckGraphicsUnchanged(benchmark::State& state) {
  Start();
  platform::SetVideoMode(platform::kGraphicsMode);
  // Nothing writes to the screen inside the loop, so once the new mode has been shown, each call
  // only finds that the frame is unchanged.
  for (auto _ : state) platform::PresentIfChanged();
  platform::StopMachine();
}
BENCHMARK(BM_PresentCheckGraphicsUnchanged);

void BM_PaletteLoad(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    // The DAC moves on by itself after every third data byte, so one index write and 256 * 3 = 768
    // data writes load all its entries.
    platform::PortWrite(platform::kDacWriteIndexPort, 0);
    for (int i = 0; i < 768; ++i)
      platform::PortWrite(platform::kDacDataPort, static_cast<uint8_t>(i));
  }
  platform::StopMachine();
}
BENCHMARK(BM_PaletteLoad);

void BM_TextFileLines(benchmark::State& state) {
  std::string dir =
      std::filesystem::temp_directory_path() / ("zara10-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir + "/DAT");
  {
    // The inner block destroys the stream, which flushes and closes the file before the machine
    // opens it. The file holds 10,000 lines of 72 bytes with their ends.
    std::ofstream out(dir + "/DAT/BIG.DAT", std::ios::binary);
    for (int i = 0; i < 10000; ++i) out << std::string(70, 'x') << "\r\n";
  }
  Start(dir);
  int64_t lines = 0;
  for (auto _ : state) {
    platform::DosTextFile file;
    platform::TextOpen(file, "DAT\\BIG.DAT");
    // 255 bytes is the longest line that the one-byte length can report.
    uint8_t line[255];
    uint8_t length = 0;
    while (!platform::TextEof(file)) {
      platform::TextReadLine(file, line, length);
      ++lines;
    }
    platform::TextClose(file);
    platform::TakeIoResult();
  }
  // The count runs over all rounds, 10,000 lines in each, so the rate shown is lines per second.
  state.SetItemsProcessed(lines);
  platform::StopMachine();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TextFileLines);

}  // namespace

BENCHMARK_MAIN();
