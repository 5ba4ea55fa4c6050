// NullRenderer: the renderer of headless runs and tests. It builds each frame's DrawList in the
// render phase exactly as the GL renderer does and keeps it, with the frame's counts, instead of
// drawing, so a test can read what a frame would show.
#pragma once

#include "platform/core/engine_system.h"
#include "platform/render/frame/draw_list.h"
#include "platform/render/frame/draw_list_builder.h"

namespace platform {

class NullRenderer final : public EngineSystem {
 public:
  /// What the last frame would have drawn.
  struct Stats {
    size_t meshes = 0;     // mesh renderers
    size_t batches = 0;    // instanced draw calls for them
    size_t labels = 0;     // text labels, world and interface
    size_t interface = 0;  // interface quads (image pieces and labels)
    size_t sprites = 0;
    size_t particles = 0;
    size_t lines = 0;      // debug lines, spheres included
    long long frames = 0;  // frames rendered since the system was added
    bool operator==(const Stats&) const = default;
  };

  std::string_view systemName() const override { return "NullRenderer"; }
  int order() const override { return SystemOrder::kRender; }
  void OnAttach(Engine& engine) override { engine_ = &engine; }
  void OnDetach() override { engine_ = nullptr; }
  void Render() override;

  const Stats& stats() const { return stats_; }
  /// The last frame's draw list; valid until the next frame renders.
  const DrawList& drawList() const { return list_; }

 private:
  Engine* engine_ = nullptr;
  DrawListBuilder builder_;
  DrawList list_;
  Stats stats_;
};

}  // namespace platform
