/*
 * Owns the SDL window, its GL context and the opened controllers, and drives the event flow.
 * PumpEvents drains SDL's queue, passes each event through the translator and hands the result to
 * Emit, which notes a quit and calls the sink. It then polls the sticks, which therefore report
 * after the queued events. RefreshSizes keeps the translator's scale in step with the window, from
 * construction onwards.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>  // before any SDL GL header

#include <stdexcept>

namespace platform {
namespace {

constexpr float kStickMax = 32767.0f;

SDL_GLContext MakeContext(SDL_Window* w, bool gles) {
  // SDL reads these attributes when it creates the context, so they are set again for each
  // attempt.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(w);
}

}  // namespace

SdlWindow::SdlWindow(const Options& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  // Controllers are optional: a machine without the subsystem still plays with mouse and touch.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The framebuffer attributes must be set before SDL_CreateWindow, which picks the pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // Copied before the cleanup, as later SDL calls may replace the error text.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("cannot open a window: " + why);
  }
  gles_ = o.gles;
  context_ = MakeContext(window_, gles_);
  if (!context_) {
    // Tries the other API once; gles_ flips with it, so isGles() tells which kind of context was
    // obtained.
    gles_ = !gles_;
    context_ = MakeContext(window_, gles_);
  }
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    throw std::runtime_error("no OpenGL 3.3 or ES 3.0 context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // True only when vertical sync was asked for and the driver accepted it.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  RefreshSizes();
}

SdlWindow::~SdlWindow() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

std::string SdlWindow::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

void SdlWindow::RefreshSizes() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  translator_.SetSizes({w, h}, drawableSize());
}

void SdlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Emit(const InputEvent& e) {
  // Cleared before the sink runs and never set again, so a quit counts even with no sink.
  if (e.type == InputEventType::Quit) open_ = false;
  if (sink_) sink_(e);
}

bool SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // SDL also reports controllers already attached at start-up this way, so this one branch opens
    // them all. For this event, which is a device index, as SDL_GameControllerOpen expects.
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_.push_back(c);
      continue;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
    // The translator's sizes and the callback come before Translate, so the ScreenResized event
    // carries the new size.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      RefreshSizes();
      const glm::ivec2 size = drawableSize();
      if (onResize_) onResize_(size.x, size.y);
    }
    if (auto ev = translator_.Translate(e)) Emit(*ev);
  }
  // Polled on each call, so a held stick keeps sending PointerAxes even when no event arrives,
  // while a centred one sends nothing.
  for (SDL_GameController* c : controllers_) {
    const float x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / kStickMax;
    const float y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / kStickMax;
    if (auto ev = SdlEventTranslator::StickAxes(x, y)) Emit(*ev);
  }
  return open_;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

}  // namespace platform
