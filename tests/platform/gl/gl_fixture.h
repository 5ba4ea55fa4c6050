// A test engine that draws: an SDL window on the offscreen driver (unless the environment names
// another) with the GL renderer beside the wiring's null renderer, which keeps the same frame for
// the test to locate things in.
#pragma once

#include <memory>

#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/null/null_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/engine_fixture.h"

namespace testing_support {

class GlFixture : public EngineFixture {
 protected:
  /// With `gles`, the window asks for an OpenGL ES 3.0 context.
  explicit GlFixture(bool gles = false);
  ~GlFixture() override;

  /// Runs one frame and returns what it drew.
  platform::Screenshot DrawFrame();
  /// Loads the build-list scene whose path is `path` ("scenes/render_test.json").
  void LoadScene(const std::string& path);

  std::unique_ptr<platform::SdlWindow> window;
  platform::GlRenderer* gl = nullptr;
  platform::NullRenderer* null = nullptr;
};

/// A pixel's colour for messages.
std::string Rgb(const uint8_t* p);

}  // namespace testing_support
