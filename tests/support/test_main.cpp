/*
 * Runs the linked tests with the log's console output off.
 */
#include <gtest/gtest.h>

#include "platform/services/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::Log::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}
