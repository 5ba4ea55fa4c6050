// Log capture: lines keep their level and exact text, with the console silenced or not.
// Tests of every Part check their warnings and errors through this capture.
#include "platform/services/log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LogTest, CaptureKeepsLevelAndTextInOrder) {
  Log::ClearCaptured();
  Log::Info("before capture");
  Log::StartCapture();
  Log::Info("plain");
  Log::SetConsoleEnabled(true);
  Log::Warning("careful {0} %s");
  Log::SetConsoleEnabled(false);
  Log::Error("broken");
  Log::StopCapture();
  Log::Error("after capture");

  const std::vector<Log::Entry>& lines = Log::Captured();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, Log::Level::Info);
  EXPECT_EQ(lines[1].level, Log::Level::Warning);
  EXPECT_EQ(lines[1].text, "careful {0} %s");  // never treated as a format
  EXPECT_EQ(lines[2].level, Log::Level::Error);
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Error, "brok"));
  EXPECT_FALSE(Log::CapturedContains(Log::Level::Warning, "broken"));
  Log::ClearCaptured();
  EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace
}  // namespace platform
