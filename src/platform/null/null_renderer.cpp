/*
 * Builds the frame's draw list from the attached engine and records its counts; with no engine
 * attached, both stay as they were.
 */
#include "platform/null/null_renderer.h"

namespace platform {

void NullRenderer::Render() {
  if (!engine_) return;
  builder_.Build(*engine_, list_);
  // Read before the whole struct is replaced, so the count carries on.
  const long long frames = stats_.frames + 1;
  stats_ = {
      list_.meshCount(),    list_.batchCount(),     list_.labels.size(), list_.interface.size(),
      list_.sprites.size(), list_.particles.size(), list_.lines.size(),  frames};
}

}  // namespace platform
