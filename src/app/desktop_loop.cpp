/*
 * Drives the engine frame by frame in real time: the pacer supplies a length, a session may
 * replace it, and the run ends in a summary of frame count, simulated time and scene hash.
 * BeforeFrame and FrameSeconds get the index of the coming frame, AfterFrame the count already
 * finished.
 */
#include "app/desktop_loop.h"

#include "app/play_session.h"
#include "app/state_hash.h"
#include "platform/core/engine.h"

namespace app {

HeadlessRunner::Summary DesktopLoop::Run(platform::Engine& engine, long long frames,
                                         FramePacer& pacer, bool vsync,
                                         const std::function<bool()>& keepGoing,
                                         const std::function<void(long long)>& afterFrame,
                                         PlaySession* session) {
  long long done = 0;
  // A null session or an empty keepGoing sets no limit; with negative frames too, the loop has no
  // end.
  while ((frames < 0 || done < frames) && !(session && session->done()) &&
         (!keepGoing || keepGoing())) {
    if (session) session->BeforeFrame(done);
    // The pacer always waits; a replay's frames last what they lasted when recorded.
    const float paced = pacer.NextFrame(engine.targetFrameRate(), vsync);
    engine.Frame(session ? session->FrameSeconds(done, paced) : paced);
    if (afterFrame) afterFrame(done);
    ++done;
    if (session) session->AfterFrame(done);
  }
  HeadlessRunner::Summary s;
  s.frames = done;
  s.simulatedSeconds = engine.clock().time();
  s.stateHash = StateHash::Of(engine.scene());
  return s;
}

}  // namespace app
