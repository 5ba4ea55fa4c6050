// JsonLinesAnalyticsClient: appends each event as one JSON line,
//   {"event":"level_started","level":3,"time":"2024-05-01T12:34:56.789Z"}
// to a file (analytics.jsonl in the data directory). Events are buffered during the frame and
// written at its end with one append (the file is opened O_APPEND, never synced): the frame never
// waits on the disk beyond that one call, and a crash loses at most the frame's own events, never
// a line already written. A file that cannot be opened or written is reported once; events are
// then dropped and the game goes on.
#pragma once

#include <filesystem>
#include <string>

#include "platform/analytics/analytics_client.h"

namespace platform {

class JsonLinesAnalyticsClient final : public AnalyticsClient {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Opens (or creates) `file` for appending.
  explicit JsonLinesAnalyticsClient(std::filesystem::path file);
  ~JsonLinesAnalyticsClient() override;
  JsonLinesAnalyticsClient(const JsonLinesAnalyticsClient&) = delete;
  JsonLinesAnalyticsClient& operator=(const JsonLinesAnalyticsClient&) = delete;

  void Send(const AnalyticsEvent& event) override;
  void Flush() override;

  /// The line written for `event` (no newline).
  static std::string Line(const AnalyticsEvent& event);
  /// `timeMs` as UTC ISO 8601 with milliseconds ("2024-05-01T12:34:56.789Z").
  static std::string IsoTime(int64_t timeMs);
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Fail(const std::string& what);

  std::filesystem::path path_;
  int fd_ = -1;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace platform
