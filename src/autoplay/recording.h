// Recording: everything that drove a run, so a replay drives it again the same way: the seed, the
// first scene, the screen size, the number of frames, the input events sampled each frame (from
// the bot or the window) and the bot's direct actions with their frames. Stored as JSON text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/bot_action.h"
#include "platform/input/scripted_input.h"

namespace autoplay {

struct Recording {
  /// The stored progress the run started from; a replay needs the same to end the same.
  struct Start {
    int level = 1;       // the stored last-played level
    int shownLevel = 1;  // the stored shown level number
    int64_t coins = 0;
    bool operator==(const Start&) const = default;
  };

  uint64_t seed = 1;
  int scene = 0;
  long long frames = 0;
  glm::ivec2 screen{0, 0};
  platform::ScriptedInput input;
  std::vector<BotAction> actions;  // in frame order
  std::optional<Start> start;      // absent in a file: not checked
  /// Each frame's real seconds, for runs whose frames were not all 1/60 s (a window's); empty
  /// when they were.
  std::vector<float> frameSeconds;

  std::string ToJson() const;
  /// Reads what ToJson writes. Bad text throws LoadError naming `source`, the JSON pointer of
  /// the bad value and what was expected.
  static Recording FromJson(std::string_view text, const std::string& source);

  /// Writes the file; throws std::runtime_error naming it when it cannot.
  void Save(const std::filesystem::path& file) const;
  /// Reads the file; throws LoadError for a missing, unreadable or bad file.
  static Recording Load(const std::filesystem::path& file);

  bool operator==(const Recording&) const = default;
};

}  // namespace autoplay
