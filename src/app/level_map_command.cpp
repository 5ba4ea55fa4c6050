#include "app/level_map_command.h"

#include <fmt/format.h>

#include <stdexcept>

#include "levelmap/level_map_painter.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/text_rasterizer.h"

namespace app {
namespace {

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

}  // namespace

std::string LevelMapCommand::Write(const std::string& path, const levelmap::RunTrace& trace,
                                   int scene) {
  const levelmap::RunTrace::Level* run = nullptr;
  for (const levelmap::RunTrace::Level& level : trace.levels()) {
    if (level.buildIndex == scene || scene == 0) {
      run = &level;
      break;
    }
  }
  const levelmap::RunTrace::Level* shown = run ? run : trace.current();
  if (!shown || shown->marks.empty()) {
    throw std::runtime_error(fmt::format("--map: build index {} holds no level to map", scene));
  }
  std::string title = fmt::format("build index {}", shown->buildIndex);
  if (run) {
    title += fmt::format(": {}, {:.0f} years lost{}", run->death ? "lost" : "won",
                         run->yearsLost(), run->death ? ", died at the cross" : "");
  }
  platform::TextRasterizer text;
  const levelmap::LevelMapPainter painter(
      [&text](std::string_view line, int size) { return Coverage(text, line, size); });
  const levelmap::LevelMapPainter::Image image = painter.Paint(shown->marks, run, title);
  platform::Screenshot::FromPixels(image.width, image.height, image.rgba).WritePng(path);
  return fmt::format("map: {} ({}x{}, {} marks{})", path, image.width, image.height,
                     shown->marks.size(), run ? fmt::format(", {} path points", run->path.size()) : "");
}

}  // namespace app
