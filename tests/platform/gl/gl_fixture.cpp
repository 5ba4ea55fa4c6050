#include "gl_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testing_support {

GlFixture::GlFixture(bool gles) {
  // No display in tests unless one is asked for: SDL's offscreen driver draws through EGL.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::SdlWindow::Options options;
  options.gles = gles;
  window = std::make_unique<platform::SdlWindow>(options);
  const glm::ivec2 size = window->drawableSize();
  engine->SetScreenSize(size.x, size.y);
  gl = &engine->AddSystem(std::make_unique<platform::GlRenderer>());
  null = engine->GetSystem<platform::NullRenderer>();
}

GlFixture::~GlFixture() {
  engine.reset();  // the renderer's GL objects go while the context is still there
  window.reset();
}

platform::Screenshot GlFixture::DrawFrame() {
  RunFrames(1);
  platform::Screenshot shot =
      platform::Screenshot::ReadBackBuffer(engine->screenWidth(), engine->screenHeight());
  window->Swap();
  return shot;
}

void GlFixture::LoadScene(const std::string& path) {
  const int index = BuildIndexOf(*engine, path);
  ASSERT_GE(index, 0) << path << " is not in build.json";
  engine->LoadSceneImmediate(index);
}

std::string Rgb(const uint8_t* p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
         ")";
}

}  // namespace testing_support
