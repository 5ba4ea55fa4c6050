/*
 * Steps the engine as fast as it will go, giving each frame the same length unless a session
 * supplies another, then sums up the run. Sixty frames at the fixed length make one simulated
 * second, however long they took.
 */
#include "app/headless_runner.h"

#include <fmt/format.h>

#include "app/play_session.h"
#include "app/state_hash.h"
#include "platform/core/engine.h"

namespace app {

std::string HeadlessRunner::Summary::Line() const {
  return fmt::format("frames={} seconds={:.3f} hash={}", frames, simulatedSeconds,
                     StateHash::Hex(stateHash));
}

HeadlessRunner::Summary HeadlessRunner::Run(platform::Engine& engine, long long frames,
                                            PlaySession* session) {
  long long done = 0;
  // A level that does not load leaves the last one idling to the frame bound: stop instead.
  while (done < frames && !(session && session->done()) && engine.loadFailure().empty()) {
    if (session) session->BeforeFrame(done);
    engine.Frame(session ? session->FrameSeconds(done, kFrameSeconds) : kFrameSeconds);
    ++done;
    if (session) session->AfterFrame(done);
  }
  Summary s;
  s.frames = done;
  s.simulatedSeconds = engine.clock().time();
  s.stateHash = StateHash::Of(engine.scene());
  // Read again after the loop, so a load that failed in the last permitted frame is reported too.
  s.loadFailed = !engine.loadFailure().empty();
  return s;
}

}  // namespace app
