// Sampling: the frame's state is rebuilt from the events that arrive at this sampling; what
// lasts across frames (the press in progress, held keys, the pointer's place) is carried over.
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {
namespace {

// Folds only ASCII letters, independent of locale; other bytes must match exactly, so "c" equals
// "C".
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void InputSystem::Push(const InputEvent& event) { live_.push_back(event); }

void InputSystem::Play(ScriptedInput script) {
  // SampleInput stops at the first event that is still to come, so the list has to be in frame
  // order. The sort is stable to keep the list order of events sharing a frame.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  script_ = std::move(script);
  next_ = 0;
  // samplings_ is the number the next sampling will get. A script started after 5 samplings has
  // its frame 0 at sampling 5.
  scriptStart_ = samplings_;
}

// Only the remaining events are dropped; a key or press the script left down stays down until a
// release or a loss of focus.
void InputSystem::StopPlaying() {
  script_.events.clear();
  next_ = 0;
}

void InputSystem::StartRecording() {
  recorded_.events.clear();
  recording_ = true;
  recordStart_ = samplings_;
}

ScriptedInput InputSystem::StopRecording() {
  recording_ = false;
  // The exchange leaves recorded_ empty.
  return std::exchange(recorded_, {});
}

void InputSystem::SampleInput() {
  frameEvents_.clear();
  keysDown_.clear();
  keysUp_.clear();
  delta_ = glm::vec2(0.0f);
  stick_ = glm::vec2(0.0f);
  // The press in progress carries over; the ones that ended last frame go.
  presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                [&](const PressState& p) { return p.id != current_; }),
                 presses_.end());
  // At most the press in progress is left here. Its began flag is cleared so that PointerDown is
  // true for one frame only.
  for (PressState& p : presses_) p.began = p.ended = false;

  // `frame` is this sampling's number; samplings_ is already one ahead while the events are
  // applied.
  const long long frame = samplings_++;
  // Script events go before live ones. The test is <=, so an event whose frame has passed, or is
  // still -1, arrives now rather than blocking those behind it.
  while (next_ < script_.events.size() && script_.events[next_].frame + scriptStart_ <= frame) {
    Apply(script_.events[next_++]);
  }
  // Events pushed while these run wait for the next sampling.
  liveTaking_.clear();
  // Swapping first means that a Push made from inside Apply lands in live_ and does not disturb
  // the loop over liveTaking_.
  std::swap(live_, liveTaking_);
  for (const InputEvent& e : liveTaking_) Apply(e);
}

void InputSystem::Apply(const InputEvent& e) {
  // Events are recorded before they are interpreted, including ones ignored below. The release
  // made up for FocusLost is not recorded; replaying the FocusLost makes it again.
  if (recording_) {
    InputEvent stamped = e;
    // The -1 undoes the increment in SampleInput. With recording started at samplings_ 5, the
    // first sampling raises it to 6 and stamps 6 - 1 - 5 = 0.
    stamped.frame = samplings_ - 1 - recordStart_;
    recorded_.events.push_back(std::move(stamped));
  }
  switch (e.type) {
    case InputEventType::PointerMove:
      // Measured against the old position, so it must precede the assignment. From (100, 100),
      // moves to (103, 100) and (110, 102) add up to (10, 2).
      delta_ += e.position - position_;
      position_ = e.position;
      frameEvents_.push_back({e, current_});
      break;
    case InputEventType::PointerDown:
      BeginPress(e.position);
      // Stored after BeginPress, so that it carries the new press's id.
      frameEvents_.push_back({e, current_});
      break;
    case InputEventType::PointerUp:
      if (current_ < 0) break;  // a release of nothing (the press began before we listened)
      // Stored before EndPress, which resets current_ to -1.
      frameEvents_.push_back({e, current_});
      EndPress(e.position);
      break;
    case InputEventType::KeyDown:
      if (!Contains(keysHeld_, e.key)) {  // key repeat sends more downs: one press
        keysHeld_.push_back(e.key);
        keysDown_.push_back(e.key);
      }
      frameEvents_.push_back({e, -1});
      break;
    case InputEventType::KeyUp: {
      // Names are matched without regard to case, so "c" releases a held "C". A release of a key
      // not held stays in frameEvents_ but does not show in KeyUp.
      auto held = std::find_if(keysHeld_.begin(), keysHeld_.end(),
                               [&](const std::string& k) { return SameKey(k, e.key); });
      if (held != keysHeld_.end()) {
        keysHeld_.erase(held);
        keysUp_.push_back(e.key);
      }
      frameEvents_.push_back({e, -1});
      break;
    }
    case InputEventType::PointerAxes:
      stick_ += e.axes;
      frameEvents_.push_back({e, -1});
      break;
    case InputEventType::FocusLost:
      // Releases that happen while the window is away never arrive: let go of everything now.
      if (current_ >= 0) {
        InputEvent up;
        up.type = InputEventType::PointerUp;
        up.position = position_;
        frameEvents_.push_back({up, current_});
        EndPress(position_);
      }
      for (std::string& k : keysHeld_) keysUp_.push_back(std::move(k));
      keysHeld_.clear();
      focused_ = false;
      frameEvents_.push_back({e, -1});
      break;
    case InputEventType::FocusGained:
      focused_ = true;
      frameEvents_.push_back({e, -1});
      break;
    case InputEventType::ScreenResized:
      // A size below one pixel is not passed to the engine, though the event is still listed for
      // the frame.
      if (engine_ && e.position.x >= 1 && e.position.y >= 1) {
        engine_->SetScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
      }
      frameEvents_.push_back({e, -1});
      break;
    case InputEventType::Quit:
      quitRequested_ = true;
      frameEvents_.push_back({e, -1});
      break;
  }
}

void InputSystem::BeginPress(glm::vec2 at) {
  // A second down with no up between (a lost release): the old press ends here.
  if (current_ >= 0) {
    // The old press is marked ended while the new one begins, so PointerDown and PointerUp can
    // both be true in this frame.
    if (PressState* old = FindPress(current_)) old->ended = true;
  }
  position_ = at;
  current_ = nextPressId_++;
  presses_.push_back({current_, true, false, false});
}

// The press keeps its entry until the next sampling, where PointerUp finds it. A tap with down and
// up in one sampling thus reads as down and up, but not as held.
void InputSystem::EndPress(glm::vec2 at) {
  position_ = at;
  if (PressState* p = FindPress(current_)) p->ended = true;
  current_ = -1;
}

// The pointer is into presses_, so it must not be kept across a BeginPress or a sampling, which
// can move or erase entries.
InputSystem::PressState* InputSystem::FindPress(long long id) {
  for (PressState& p : presses_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void InputSystem::TakePress(long long press) {
  // An id whose press has already been dropped is ignored.
  if (PressState* p = FindPress(press)) p->taken = true;
}

bool InputSystem::PressTaken(long long press) const {
  for (const PressState& p : presses_) {
    if (p.id == press) return p.taken;
  }
  return false;
}

bool InputSystem::PointerDown(bool raw) const {
  // Looks at all of this frame's presses, not just the current one, so a press that has already
  // ended still counts.
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const PressState& p) { return p.began && (raw || !p.taken); });
}

bool InputSystem::PointerUp(bool raw) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const PressState& p) { return p.ended && (raw || !p.taken); });
}

bool InputSystem::PointerHeld(bool raw) const {
  return current_ >= 0 && (raw || !PressTaken(current_));
}

bool InputSystem::Contains(const std::vector<std::string>& keys, std::string_view key) {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return SameKey(k, key); });
}

bool InputSystem::KeyDown(std::string_view key) const { return Contains(keysDown_, key); }
bool InputSystem::KeyHeld(std::string_view key) const { return Contains(keysHeld_, key); }
bool InputSystem::KeyUp(std::string_view key) const { return Contains(keysUp_, key); }

}  // namespace platform
