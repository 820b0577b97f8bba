/*
 * Runs the built binary through the shell, checking only its exit status.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Smoke, ProgramReportsVersion) {
  std::string command = std::string(ZARA10_BINARY) + " --version > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
