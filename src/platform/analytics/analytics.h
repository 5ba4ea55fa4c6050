// Analytics: the game's analytics client — level started, completed and failed with a level
// number, and custom events with a name and a number. An engine system so the client lives with
// its engine and is flushed at the end of every frame; game code calls the static front doors,
// which stamp the wall-clock time and reach the current engine's Analytics (nothing happens when
// it has none).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/analytics/analytics_client.h"
#include "platform/core/engine_system.h"

namespace platform {

class Analytics final : public EngineSystem {
 public:
  explicit Analytics(std::unique_ptr<AnalyticsClient> client);
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  std::string_view systemName() const override { return "Analytics"; }
  int order() const override { return SystemOrder::kAnalytics; }
  void EndOfFrame() override { client_->Flush(); }

  static void LevelStarted(int level);
  static void LevelCompleted(int level);
  static void LevelFailed(int level);
  static void CustomEvent(std::string_view name, int number);
  /// The current engine's Analytics, or nullptr.
  static Analytics* Current();

  /// Sends `name` with `level`, stamped now.
  void Send(std::string_view name, int level);
  AnalyticsClient& client() { return *client_; }
  /// Wall-clock milliseconds since the Unix epoch.
  static int64_t NowMs();

 private:
  std::unique_ptr<AnalyticsClient> client_;
};

}  // namespace platform
