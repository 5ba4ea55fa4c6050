// The one place that knows every type and system of the game: the program and the tests build
// their engines through it, so a type registered here is a type every file may name.
#pragma once

#include <filesystem>

namespace platform {
class Engine;
}

namespace app {

/// Registers every component, base and record type of every library. Safe to call again.
void RegisterAllTypes();

/// Who draws the frames: nobody, the null renderer (keeps what a frame would draw, for headless
/// runs and tests) or the GL renderer (needs the window's GL context current).
enum class RendererBackend { None, Null, Gl };

/// Which real backends an engine gets. Tests leave out what they do not exercise.
struct Backends {
  bool physics = true;  // the physics world on Bullet
  /// Sound on the default OpenAL Soft device; off, or when none opens, the game runs silent.
  bool soundDevice = false;
  /// Haptics rumble an attached game controller (SDL2); off, requests are only recorded.
  bool controllerRumble = false;
  /// Analytics are appended to analytics.jsonl here; empty: they are only recorded.
  std::filesystem::path dataDir{};
  RendererBackend renderer = RendererBackend::Null;
};

/// Registers every type and adds the engine's systems on the chosen backends.
void WireEngine(platform::Engine& engine, const Backends& backends = {});

}  // namespace app
