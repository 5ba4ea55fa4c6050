/*
 * Turns a traced level into a PNG map and a line of text describing it. Write picks one level from
 * the trace and draws its own run over it, while WriteOverlay gathers the losses and deaths of
 * many runs from a report file into one artificial run. Both end in Paint, which lends the painter
 * the text rasterizer and saves the picture.
 */
#include "app/level_map_command.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "levelmap/level_map_painter.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/text_rasterizer.h"

namespace app {
namespace {

// The painter wants one coverage value per pixel, so only the alpha byte, the fourth of each RGBA
// group, is kept: pixel 2 comes from byte 11.
levelmap::LevelMapPainter::Glyphs Coverage(platform::TextRasterizer& text, std::string_view line,
                                           int size) {
  const platform::TextRasterizer::Image image = text.Render(line, size);
  levelmap::LevelMapPainter::Glyphs g;
  g.width = image.width;
  g.height = image.height;
  g.coverage.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < g.coverage.size(); ++i) g.coverage[i] = image.rgba[i * 4 + 3];
  return g;
}

std::string Paint(const std::string& path, const levelmap::RunTrace::Level& shown,
                  const levelmap::RunTrace::Level* run, const std::string& title,
                  const std::vector<glm::vec2>& deaths) {
  platform::TextRasterizer text;
  // The callback holds a reference to text, so the rasterizer has to outlive the painter; here
  // both live until the function returns.
  const levelmap::LevelMapPainter painter(
      [&text](std::string_view line, int size) { return Coverage(text, line, size); });
  const levelmap::LevelMapPainter::Image image = painter.Paint(shown.marks, run, title, deaths);
  platform::Screenshot::FromPixels(image.width, image.height, image.rgba).WritePng(path);
  return fmt::format(
      "map: {} ({}x{}, {} marks{})", path, image.width, image.height, shown.marks.size(),
      run ? fmt::format(", {} path points, {} losses", run->path.size(), run->losses.size()) : "");
}

// Gives the level now loaded, or throws if there is none or it has no marks. The scene number
// serves only the message. The result refers into the trace, which must outlive it.
const levelmap::RunTrace::Level& Loaded(const levelmap::RunTrace& trace, int scene) {
  const levelmap::RunTrace::Level* shown = trace.current();
  if (!shown || shown->marks.empty()) {
    throw std::runtime_error(fmt::format("--map: build index {} holds no level to map", scene));
  }
  return *shown;
}

float Number(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) {
    throw std::runtime_error(std::string("no number \"") + key + "\"");
  }
  return it->get<float>();
}

}  // namespace

std::string LevelMapCommand::WriteOverlay(const std::string& path, const levelmap::RunTrace& trace,
                                          const std::string& reportFile) {
  const levelmap::RunTrace::Level& shown = Loaded(trace, -1);
  std::ifstream in(reportFile);
  if (!in) throw std::runtime_error(reportFile + ": cannot be read");
  levelmap::RunTrace::Level overlay;
  std::vector<glm::vec2> deaths;
  int runs = 0;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    try {
      const nlohmann::json j = nlohmann::json::parse(line);
      // A line for another level is skipped before its losses are read; a missing or non-numeric
      // buildIndex throws instead and is reported with its line number.
      if (!j.is_object() || Number(j, "buildIndex") != static_cast<float>(shown.buildIndex)) {
        continue;
      }
      ++runs;
      // A report without losses counts as a run with an empty list, so it still raises the number
      // of runs in the title.
      for (const nlohmann::json& l : j.value("losses", nlohmann::json::array())) {
        overlay.losses.push_back({{Number(l, "x"), Number(l, "z")}, Number(l, "years"), false, ""});
      }
      if (const auto d = j.find("death"); d != j.end() && d->is_object()) {
        deaths.emplace_back(Number(*d, "x"), Number(*d, "z"));
      }
    } catch (const std::exception& e) {
      // Parse errors and the messages from Number both arrive here and gain the file and line.
      // Blank lines are counted in n, so the number matches what an editor shows.
      throw std::runtime_error(
          fmt::format("{} line {}: not a level report ({})", reportFile, n, e.what()));
    }
  }
  const std::string title = fmt::format("build index {}: {} runs, {:.0f} years lost, {} deaths",
                                        shown.buildIndex, runs, overlay.yearsLost(), deaths.size());
  return Paint(path, shown, &overlay, title, deaths);
}

std::string LevelMapCommand::Write(const std::string& path, const levelmap::RunTrace& trace,
                                   int scene) {
  const levelmap::RunTrace::Level* run = nullptr;
  for (const levelmap::RunTrace::Level& level : trace.levels()) {
    // Scene 0 accepts whichever level ended first in the trace; other values need an exact match.
    if (level.buildIndex == scene || scene == 0) {
      run = &level;
      break;
    }
  }
  // Without an ended level the loaded one is drawn alone: run stays null, so the title has no
  // result and the printed line no path or loss counts.
  const levelmap::RunTrace::Level& shown = run ? *run : Loaded(trace, scene);
  std::string title = fmt::format("build index {}", shown.buildIndex);
  if (run) {
    title += fmt::format(": {}, {:.0f} years lost{}", run->death ? "lost" : "won", run->yearsLost(),
                         run->death ? ", died at the cross" : "");
  }
  return Paint(path, shown, run, title, {});
}

}  // namespace app
