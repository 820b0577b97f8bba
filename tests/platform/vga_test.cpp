#include "platform/vga.h"

#include <gtest/gtest.h>

#include "platform/bios_video.h"
#include "platform/clock.h"
#include "platform/fake_frontend.h"
#include "platform/memory.h"

namespace {

using platform::PortRead;
using platform::PortWrite;

TEST(Dac, ComponentCounterWalksRedGreenBlueThenNextIndex) {
  test::FakeMachine machine;
  struct Write {
    uint16_t port;
    uint8_t value;
  };
  // Index 5, then (63, 0, 32), then three more bytes that land in entry 6;
  // only six bits of each are kept.
  const Write writes[] = {{0x3C8, 5}, {0x3C9, 63}, {0x3C9, 0},   {0x3C9, 32},
                          {0x3C9, 1}, {0x3C9, 2},  {0x3C9, 0xFF}};
  for (const Write& w : writes) PortWrite(w.port, w.value);
  const uint8_t* dac = platform::DacPalette();
  EXPECT_EQ(dac[15], 63);
  EXPECT_EQ(dac[16], 0);
  EXPECT_EQ(dac[17], 32);
  EXPECT_EQ(dac[18], 1);
  EXPECT_EQ(dac[19], 2);
  EXPECT_EQ(dac[20], 63);

  // A new write index restarts at red; entry 255 wraps to entry 0.
  PortWrite(0x3C8, 255);
  for (int v : {10, 11, 12, 13}) PortWrite(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(dac[765], 10);
  EXPECT_EQ(dac[767], 12);
  EXPECT_EQ(dac[0], 13);
}

// The picture viewer's wait for the start of a retrace: out of the current
// one, then into the next.
void WaitRetraceStart() {
  while (PortRead(0x3DA) & 0x08) {
  }
  while (!(PortRead(0x3DA) & 0x08)) {
  }
}

TEST(InputStatus, EachRetraceWaitTakesOneVirtualFrame) {
  test::FakeMachine machine;
  WaitRetraceStart();
  uint64_t first = platform::FrameCount();
  for (int i = 0; i < 70; ++i) WaitRetraceStart();
  EXPECT_EQ(platform::FrameCount(), first + 70);
  EXPECT_GE(platform::ClockMs(), 1000u);
  EXPECT_LE(platform::ClockMs(), 1020u);
}

TEST(VideoMode, GraphicsModeClearsMemoryAndLoadsDefaultPalette) {
  test::FakeMachine machine;
  platform::PokeByte(0xA000, 1234, 77);
  platform::SetVideoMode(0x13);
  EXPECT_EQ(platform::PeekByte(0xA000, 1234), 0);
  const uint8_t* dac = platform::DacPalette();
  // Entry 1 is the text colours' blue, entry 31 the brightest grey.
  EXPECT_EQ(dac[3 + 2], 42);
  EXPECT_EQ(dac[31 * 3], 63);
  EXPECT_EQ(platform::VideoMode(), 0x13);
}

TEST(VideoMode, TextModeClearsColourMemoryAndSetsDefaultCursor) {
  test::FakeMachine machine;
  platform::PokeByte(0xB800, 0, 'X');
  platform::PokeByte(0xB800, 1, 0x1F);
  platform::SetCursorShape(0x20, 0x07);
  platform::SetVideoMode(0x03);
  EXPECT_EQ(platform::PeekByte(0xB800, 0), ' ');
  EXPECT_EQ(platform::PeekByte(0xB800, 1), 0x07);
  EXPECT_EQ(platform::ReadCursorShape().start, 6);
  EXPECT_EQ(platform::ReadCursorShape().end, 7);
}

TEST(Memory, UnmappedSegmentsReadFFAndDropWrites) {
  test::FakeMachine machine;
  platform::PokeByte(0xC000, 0, 1);
  EXPECT_EQ(platform::PeekByte(0xC000, 0), 0xFF);
  EXPECT_EQ(platform::SegmentMemory(0xC000), nullptr);
  EXPECT_EQ(platform::PeekByte(0xB800, 0x4000), 0xFF);
}

}  // namespace
