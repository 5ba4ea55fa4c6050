#include "app/headless_runner.h"

#include <fmt/format.h>

#include "app/state_hash.h"
#include "platform/core/engine.h"

namespace app {

std::string HeadlessRunner::Summary::Line() const {
  return fmt::format("frames={} seconds={:.3f} hash={}", frames, simulatedSeconds,
                     StateHash::Hex(stateHash));
}

HeadlessRunner::Summary HeadlessRunner::Run(platform::Engine& engine, long long frames) {
  for (long long i = 0; i < frames; ++i) engine.Frame(kFrameSeconds);
  Summary s;
  s.frames = frames;
  s.simulatedSeconds = engine.clock().time();
  s.stateHash = StateHash::Of(engine.scene());
  return s;
}

}  // namespace app
