// AudioNames: the names of sounds the game's code plays by constant. The menu click, the punch
// and the two default background tracks ("backgroundMusic" + 1 or 2) are named where they play.
#pragma once

#include <string_view>

class AudioNames {
 public:
  static constexpr std::string_view backgroundMusic = "backgroundMusic";
  static constexpr std::string_view growUp = "growUp";
  static constexpr std::string_view levelComplete = "levelComplete";
  static constexpr std::string_view pickup = "pickup";
  static constexpr std::string_view wrongDoor = "wrongDoor";
};
