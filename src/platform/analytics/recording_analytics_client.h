// RecordingAnalyticsClient: keeps every event it was sent, in order, for tests to read.
#pragma once

#include <vector>

#include "platform/analytics/analytics_client.h"

namespace platform {

class RecordingAnalyticsClient final : public AnalyticsClient {
 public:
  void Send(const AnalyticsEvent& event) override { events_.push_back(event); }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
