// A started machine with the colour defaults in force and the text screen
// at B800h, for tests that draw and then read video memory back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/state.h"
#include "mouse/mouse.h"
#include "platform/fake_frontend.h"
#include "platform/memory.h"
#include "shell/settings.h"

namespace test {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    ScreenSegment = 1;
    DisplayScheme = 0;
    MousePresent = false;
    ApplyDefaultScheme();
  }
  ~ScreenTest() override { DisplayScheme = 0; }

  // Read straight from the emulated memory, by the cell rule.
  static uint8_t CharAt(int row, int column, uint16_t segment = platform::kColourTextSegment) {
    return platform::PeekByte(segment, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2));
  }
  static uint8_t AttrAt(int row, int column, uint16_t segment = platform::kColourTextSegment) {
    return platform::PeekByte(segment,
                              static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2 + 1));
  }
  static std::string RowText(int row, int first = 1, int last = 80) {
    std::string text;
    for (int column = first; column <= last; ++column)
      text.push_back(static_cast<char>(CharAt(row, column)));
    return text;
  }
  static std::string Snapshot() {
    std::string bytes;
    for (uint16_t i = 0; i < 4000; ++i)
      bytes.push_back(static_cast<char>(platform::PeekByte(platform::kColourTextSegment, i)));
    return bytes;
  }

  FakeMachine machine_;
};

}  // namespace test
