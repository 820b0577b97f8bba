/*
 * Writes through the console calls and reads the result back from text memory, characters with Row
 * and colours with Attr. Each test first makes a FakeMachine, whose record also keeps the bells
 * rung and the last screen presented. Rows and columns count from 1.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios_video.h"
#include "platform/fake_frontend.h"
#include "platform/memory.h"

namespace {

using namespace platform;

// A row is 80 cells of two bytes with the character first, so row 2 starts at offset 160.
std::string Row(uint16_t segment, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column) {
    text +=
        static_cast<char>(PeekByte(segment, static_cast<uint16_t>((row - 1) * 160 + column * 2)));
  }
  return text;
}

// The colour byte follows its character: row 2, column 3 is at 160 + 4 + 1 = 165.
uint8_t Attr(int row, int column) {
  return PeekByte(0xB800, static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2 + 1));
}

TEST(Console, WritesAtTheCursorInTheCurrentColours) {
  test::FakeMachine machine;
  // Foreground 14 gives 0Eh, background 1 gives 10h and the added 128 sets the top bit: 9Eh in
  // all.
  ConsoleSetColours(14 + 128, 1);
  ConsoleGotoXY(3, 2);
  ConsoleWrite("ab");
  EXPECT_EQ(Row(0xB800, 2).substr(0, 5), "  ab ");
  EXPECT_EQ(Attr(2, 3), 0x9E);
  EXPECT_EQ(ConsoleWhereX(), 5);
  EXPECT_EQ(ConsoleWhereY(), 2);
  // Backspace moves without erasing: from column 5 back to 3, where X replaces a and b stays.
  ConsoleWrite("\b\bX\r\nY");
  EXPECT_EQ(Row(0xB800, 2).substr(0, 5), "  Xb ");
  EXPECT_EQ(Row(0xB800, 3)[0], 'Y');
}

TEST(Console, WrapsAtTheLastColumnAndScrollsAtTheBottom) {
  test::FakeMachine machine;
  ConsoleGotoXY(79, 1);
  ConsoleWrite("abc");
  EXPECT_EQ(Row(0xB800, 1).substr(78), "ab");
  EXPECT_EQ(Row(0xB800, 2)[0], 'c');

  ConsoleGotoXY(1, 24);
  ConsoleWrite("top of the last two");
  ConsoleSetColours(7, 4);
  ConsoleGotoXY(80, 25);
  ConsoleWrite("z");  // the last cell: the screen moves up at once
  EXPECT_EQ(Row(0xB800, 23).substr(0, 19), "top of the last two");
  EXPECT_EQ(Row(0xB800, 24)[79], 'z');
  EXPECT_EQ(Row(0xB800, 25), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 1), 0x47);  // the new line takes the current colours
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 25);
}

TEST(Console, ClearScreenAndBell) {
  test::FakeMachine machine;
  ConsoleWrite("text\a");
  EXPECT_EQ(machine.record->bells, 1);
  // The bell takes no cell, so a blank follows the text.
  EXPECT_EQ(Row(0xB800, 1).substr(0, 5), "text ");
  ConsoleSetColours(15, 2);
  ConsoleClearScreen();
  EXPECT_EQ(Row(0xB800, 1), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 80), 0x2F);
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 1);
}

TEST(Console, OutputLandsInTheTextMemoryTheAdapterShows) {
  MachineOptions options;
  options.adapter = Adapter::Monochrome;
  test::FakeMachine machine(options);
  SetVideoMode(0x03);
  ConsoleWrite("Kvarn Ultra");
  EXPECT_EQ(PeekByte(0xB000, 0), 'K');
  // The colour adapter's memory must stay untouched.
  EXPECT_EQ(PeekByte(0xB800, 0), ' ');
  PresentIfChanged();
  EXPECT_TRUE(machine.record->shown.state.monochrome_adapter);
  EXPECT_EQ(machine.record->shown.text[0], 'K');
}

}  // namespace
