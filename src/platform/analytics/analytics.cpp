// The analytics front doors.
#include "platform/analytics/analytics.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/core/engine.h"

namespace platform {

// Passes game events to the client it owns. The static calls find the current engine's Analytics
// and drop the event when there is none; otherwise Send stamps the time and forwards it. The
// client must not be null, as it is used without a test.
Analytics::Analytics(std::unique_ptr<AnalyticsClient> client) : client_(std::move(client)) {}

// Hands on events sent since the last end of frame, while the client still exists.
Analytics::~Analytics() { client_->Flush(); }

Analytics* Analytics::Current() {
  return Engine::HasCurrent() ? Engine::Current().GetSystem<Analytics>() : nullptr;
}

int64_t Analytics::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Analytics::Send(std::string_view name, int level) {
  client_->Send(AnalyticsEvent{std::string(name), level, NowMs()});
}

void Analytics::LevelStarted(int level) {
  if (Analytics* a = Current()) a->Send(AnalyticsEvent::kLevelStarted, level);
}

void Analytics::LevelCompleted(int level) {
  if (Analytics* a = Current()) a->Send(AnalyticsEvent::kLevelCompleted, level);
}

void Analytics::LevelFailed(int level) {
  if (Analytics* a = Current()) a->Send(AnalyticsEvent::kLevelFailed, level);
}

// The number travels in the event's `level` field.
void Analytics::CustomEvent(std::string_view name, int number) {
  if (Analytics* a = Current()) a->Send(name, number);
}

}  // namespace platform
