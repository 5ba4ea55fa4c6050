// LevelMapPainter: draws a level seen from above into an RGBA image. The track runs left to right
// in strips of `kStripLength` units stacked top to bottom (the runner's left at the top of each
// strip), so a long level stays readable on one page: the sections named at their start, every
// mark in its kind's colour with its text, a fighter's sight as a ring, and, when a run is given,
// the runner's path, each loss of years as a red dot with its amount and the death as a cross.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "levelmap/map_mark.h"
#include "levelmap/run_trace.h"

namespace levelmap {

class LevelMapPainter {
 public:
  static constexpr float kStripLength = 60.0f;  // world units of track per strip
  static constexpr float kPixelsPerUnit = 14.0f;
  static constexpr int kMargin = 24;
  static constexpr int kTitleHeight = 28;
  static constexpr int kBandAbove = 20;  // section names and the distance ruler
  static constexpr int kBandBelow = 10;
  static constexpr int kTextSize = 11;

  /// A line of text as coverage (0..255), rows from the top.
  struct Glyphs {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
  };
  using TextMaker = std::function<Glyphs(std::string_view text, int pixelSize)>;

  struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight 8-bit, rows from the top
  };

  /// `text` draws labels; without one the map has shapes only.
  explicit LevelMapPainter(TextMaker text = {}) : text_(std::move(text)) {}

  /// The map of `marks` (as LevelSurvey gives them), with `run`'s path and losses if given, and
  /// a cross at each of `deaths` (x, z) besides the run's own.
  Image Paint(const std::vector<MapMark>& marks, const RunTrace::Level* run,
              const std::string& title, const std::vector<glm::vec2>& deaths = {}) const;

  /// Where a point of the track lands in the image `Paint` made of `marks` (pixel centre).
  static glm::vec2 PixelOf(const std::vector<MapMark>& marks, glm::vec2 xz);

 private:
  TextMaker text_;
};

}  // namespace levelmap
