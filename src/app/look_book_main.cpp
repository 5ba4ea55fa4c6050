// punchline_shots: the look book. Writes a PNG of every screen and moment a player meets at
// 540 × 960 into a folder (build/shots by default); a name filter draws only some; with
// --docs DIR the README's pictures are also written there at half size.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/engine_wiring.h"
#include "app/look_book.h"
#include "platform/services/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string docs;
  if (args.size() >= 2 && args[0] == "--docs") {
    docs = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const std::string out = !args.empty() ? args[0] : "build/shots";
  const std::string filter = args.size() > 1 ? args[1] : "";
  // No display needed: SDL's offscreen driver draws through EGL and Mesa.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  platform::Log::SetConsoleEnabled(false);
  try {
    app::RegisterAllTypes();
    app::LookBook book(PUNCHLINE_ASSETS_DIR, out, docs);
    for (const auto& file : book.Shoot(filter)) std::printf("%s\n", file.string().c_str());
    if (!book.faults().empty()) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "punchline_shots: %s\n", e.what());
    return 1;
  }
  return 0;
}
