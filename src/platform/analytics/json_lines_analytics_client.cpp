// The analytics file: one append of whole lines per frame.
#include "platform/analytics/json_lines_analytics_client.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/services/log.h"

namespace platform {

// Appends events to a file, one JSON object per line. Send only adds text to `pending_`, and Flush
// writes it out, which keeps disk work out of Send. If the file cannot be opened, `fd_` stays
// negative and both do nothing.
JsonLinesAnalyticsClient::JsonLinesAnalyticsClient(std::filesystem::path file)
    : path_(std::move(file)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail(std::string("cannot open it: ") + std::strerror(errno));
}

JsonLinesAnalyticsClient::~JsonLinesAnalyticsClient() {
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

std::string JsonLinesAnalyticsClient::IsoTime(int64_t timeMs) {
  int64_t seconds = timeMs / 1000;
  int64_t millis = timeMs % 1000;
  // Division truncates toward zero, so a time before the epoch leaves a negative remainder: -1 ms
  // becomes second -1 and 999 ms, or 23:59:59.999 on the day before.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  const auto t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

std::string JsonLinesAnalyticsClient::Line(const AnalyticsEvent& event) {
  // The ordered type keeps the keys as inserted; a plain json object would sort them.
  nlohmann::ordered_json line;
  line["event"] = event.event;
  line["level"] = event.level;
  line["time"] = IsoTime(event.timeMs);
  // Invalid UTF-8 in a custom name is replaced, never thrown.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalyticsClient::Send(const AnalyticsEvent& event) {
  if (fd_ < 0) return;
  pending_ += Line(event);
  pending_ += '\n';
}

void JsonLinesAnalyticsClient::Flush() {
  if (fd_ < 0 || pending_.empty()) return;
  size_t done = 0;
  // A write may take only part of the buffer, so the loop goes on from `done`; a call interrupted
  // by a signal is repeated.
  while (done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(std::string("cannot write to it: ") + std::strerror(errno));
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Cleared after a failure too, so unwritten events are dropped and the buffer cannot grow
  // without end.
  pending_.clear();
}

// The flag only limits the warning to one; with the file open, later flushes still try to write.
void JsonLinesAnalyticsClient::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  Log::Warning("Analytics: " + path_.string() + ": " + what + "; events are not kept");
}

}  // namespace platform
