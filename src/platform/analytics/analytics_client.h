// AnalyticsClient: where analytics events go. Clients: the JSON-lines file in the data directory
// (the program) and the recorder (tests). Send runs on the game thread and must not block;
// Flush runs at the end of each frame.
#pragma once

#include "platform/analytics/analytics_event.h"

namespace platform {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void Send(const AnalyticsEvent& event) = 0;
  /// Hands what was sent this frame on (end of frame, and when the client goes).
  virtual void Flush() {}
};

}  // namespace platform
