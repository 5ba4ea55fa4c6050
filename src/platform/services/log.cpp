// The console log behind Log: one spdlog logger with a colour console sink on stderr (stdout is
// left to the program's own report lines) and a capture sink that keeps lines for tests.
// Everything is made on first use, so logging from static initialisers is safe.
#include "platform/services/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Keeps each line's level and bare text (no time stamp or pattern) while capture is on.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  bool capturing = false;
  std::vector<Log::Entry> entries;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (!capturing) return;
    Log::Level level = Log::Level::Info;
    if (msg.level == spdlog::level::warn) level = Log::Level::Warning;
    if (msg.level >= spdlog::level::err) level = Log::Level::Error;
    entries.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

struct LogState {
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
  std::shared_ptr<CaptureSink> capture;
  std::shared_ptr<spdlog::logger> logger;

  LogState()
      : console(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()),
        capture(std::make_shared<CaptureSink>()) {
    console->set_pattern("%^[%l]%$ %v");
    // Not registered with spdlog's global registry: nobody else should reach or replace it.
    logger =
        std::make_shared<spdlog::logger>("punchline", spdlog::sinks_init_list{console, capture});
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(spdlog::level::level_enum level, std::string_view text) {
  // Passed as the message itself, never as a format string, so braces in text are kept.
  State().logger->log(spdlog::source_loc{}, level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace

void Log::Info(std::string_view text) { Write(spdlog::level::info, text); }
void Log::Warning(std::string_view text) { Write(spdlog::level::warn, text); }
void Log::Error(std::string_view text) { Write(spdlog::level::err, text); }

void Log::StartCapture() { State().capture->capturing = true; }
void Log::StopCapture() { State().capture->capturing = false; }
const std::vector<Log::Entry>& Log::Captured() { return State().capture->entries; }
void Log::ClearCaptured() { State().capture->entries.clear(); }

bool Log::CapturedContains(Level level, std::string_view text) {
  for (const Entry& entry : State().capture->entries) {
    if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::SetConsoleEnabled(bool on) {
  State().console->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

void Log::SetConsoleLevel(Level least) {
  spdlog::level::level_enum level = spdlog::level::trace;
  if (least == Level::Warning) level = spdlog::level::warn;
  if (least == Level::Error) level = spdlog::level::err;
  State().console->set_level(level);
}

}  // namespace platform
