// AnalyticsEvent: one event for the analytics client — its name, its level number and when it
// was sent (wall-clock milliseconds since the Unix epoch, UTC).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct AnalyticsEvent {
  static constexpr const char* kLevelStarted = "level_started";
  static constexpr const char* kLevelCompleted = "level_completed";
  static constexpr const char* kLevelFailed = "level_failed";

  std::string event;
  int level = 0;
  int64_t timeMs = 0;

  bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace platform
