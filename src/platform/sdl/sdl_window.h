// SdlWindow: the desktop window with its OpenGL context (3.3 core, else ES 3.0) and its event
// pump. Portrait 540 × 960 by default, resizable, F11 toggles full screen, vertical sync when the
// driver offers it. Events go to a sink as InputEvent values; resizes also go to the resize
// callback first, so the engine's screen size is right before anyone reads the event.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/sdl/sdl_event_translator.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class SdlWindow {
 public:
  struct Options {
    std::string title = "Punchline";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool gles = false;  // ask for OpenGL ES 3.0 first (as phones and the web have it)
  };
  using Sink = std::function<void(const InputEvent&)>;
  using ResizeCallback = std::function<void(int width, int height)>;

  /// Opens the window and makes its GL context current; throws std::runtime_error with SDL's
  /// reason when there is no video device or no GL 3.3 / ES 3.0 context.
  explicit SdlWindow(const Options& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetResizeCallback(ResizeCallback cb) { onResize_ = std::move(cb); }

  /// Hands every pending event to the sink (and a held left stick as PointerAxes); false once
  /// the window was asked to close.
  bool PumpEvents();
  /// Shows the frame drawn since the last swap.
  void Swap();
  /// Makes this window's GL context the thread's current one (with several windows open).
  void MakeCurrent();

  glm::ivec2 drawableSize() const;
  bool vsync() const { return vsync_; }
  bool isGles() const { return gles_; }
  /// The video driver SDL chose ("x11", "wayland", "offscreen", ...).
  std::string driver() const;
  void ToggleFullscreen();

 private:
  void Emit(const InputEvent& e);
  void RefreshSizes();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::vector<SDL_GameController*> controllers_;
  SdlEventTranslator translator_;
  Sink sink_;
  ResizeCallback onResize_;
  bool vsync_ = false;
  bool gles_ = false;
  bool open_ = true;
  bool fullscreen_ = false;
};

}  // namespace platform
