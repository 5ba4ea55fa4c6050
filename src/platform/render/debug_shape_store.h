// DebugShapeStore: the debug lines and spheres recorded in one engine's frame. Owned by the
// engine as a system (made on the first recorded shape when the wiring did not add it), so shapes
// never outlive their engine nor show in another. Emptied as each frame starts; the drawer reads
// it in the render phase and may empty it sooner.
#pragma once

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/render/debug_shapes.h"

namespace platform {

class DebugShapeStore final : public EngineSystem {
 public:
  std::string_view systemName() const override { return "DebugShapeStore"; }
  int order() const override { return SystemOrder::kRender; }

  /// The store of `engine`, added to it when it has none.
  static DebugShapeStore& Of(Engine& engine);

  void SampleInput() override { Clear(); }

  std::vector<DebugShapes::Line>& lines() { return lines_; }
  std::vector<DebugShapes::Sphere>& spheres() { return spheres_; }
  void Clear() {
    lines_.clear();
    spheres_.clear();
  }

 private:
  std::vector<DebugShapes::Line> lines_;
  std::vector<DebugShapes::Sphere> spheres_;
};

}  // namespace platform
