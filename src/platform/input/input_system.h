// InputSystem: the engine's input service. Events arrive from the window (Push, live) and from a
// script being played (Play, by frame); once per frame, in Phase::Input, the queued events are
// sampled into that frame's state, which the Input front reads for the rest of the frame.
//
// Presses: every pointer press gets an id. The InterfaceEventSystem, running right after the
// sampling, takes the presses that land on an interface element (TakePress); the game's view
// (Input::GetMouseButton*) then reports the pointer as not down for the whole of such a press,
// while the raw view still sees it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"
#include "platform/input/scripted_input.h"

namespace platform {

/// One event as the frame sampled it, with the id of the press it belongs to (pointer down, up
/// and moves during a press; -1 otherwise).
struct SampledInputEvent {
  InputEvent event;
  long long press = -1;
};

class InputSystem final : public EngineSystem {
 public:
  /// "Mouse X" and "Mouse Y" per pixel of pointer movement.
  static constexpr float kAxisPerPixel = 0.1f;

  std::string_view systemName() const override { return "InputSystem"; }
  int order() const override { return SystemOrder::kInput; }
  void OnAttach(Engine& engine) override { engine_ = &engine; }
  void OnDetach() override { engine_ = nullptr; }
  void SampleInput() override;

  /// A live event (from the window); it arrives at the next sampling. Its `frame` is ignored.
  void Push(const InputEvent& event);
  /// Plays `script` from the next sampling on (its frame 0), replacing any script playing.
  /// Events are taken in frame order; within a frame, in list order.
  void Play(ScriptedInput script);
  void StopPlaying();
  /// True while events of the script playing are still to come.
  bool playing() const { return next_ < script_.events.size(); }

  /// Records every event sampled from the next sampling on, stamped with frames from 0.
  void StartRecording();
  /// Stops recording and hands over what was recorded.
  ScriptedInput StopRecording();
  bool recording() const { return recording_; }

  /// Samplings done since the system was added (the frame number of the last one + 1).
  long long samplings() const { return samplings_; }

  // The frame's state.
  /// Everything sampled this frame, in arrival order (a FocusLost during a press adds the
  /// pointer's release before it).
  const std::vector<SampledInputEvent>& frameEvents() const { return frameEvents_; }
  /// The game's view leaves out presses taken by the interface; `raw` includes them.
  bool PointerDown(bool raw = false) const;
  bool PointerHeld(bool raw = false) const;
  bool PointerUp(bool raw = false) const;
  /// Screen pixels, lower-left origin: where the pointer was last seen.
  glm::vec2 pointerPosition() const { return position_; }
  /// Pointer movement this frame in pixels (moves only: a touch starting elsewhere jumps there).
  glm::vec2 pointerDelta() const { return delta_; }
  /// Controller stick axes summed over this frame's events.
  glm::vec2 stickAxes() const { return stick_; }
  bool KeyDown(std::string_view key) const;
  bool KeyHeld(std::string_view key) const;
  bool KeyUp(std::string_view key) const;
  bool focused() const { return focused_; }
  /// A Quit event has arrived (the window was closed).
  bool quitRequested() const { return quitRequested_; }

  /// Marks press `press` as taken by the interface (the game does not see it).
  void TakePress(long long press);
  /// The press in progress, or -1.
  long long currentPress() const { return current_; }
  bool PressTaken(long long press) const;

  /// Whether the system pointer is shown (the window reads this).
  bool pointerVisible() const { return pointerVisible_; }
  void SetPointerVisible(bool on) { pointerVisible_ = on; }

 private:
  struct PressState {
    long long id;
    bool began, ended, taken;
  };
  void Apply(const InputEvent& e);
  void BeginPress(glm::vec2 at);
  void EndPress(glm::vec2 at);
  PressState* FindPress(long long id);
  static bool Contains(const std::vector<std::string>& keys, std::string_view key);

  Engine* engine_ = nullptr;
  std::vector<InputEvent> live_;
  std::vector<InputEvent> liveTaking_;  // swapped with live_ at sampling, reusing storage
  ScriptedInput script_;
  size_t next_ = 0;
  long long scriptStart_ = 0;
  bool recording_ = false;
  long long recordStart_ = 0;
  ScriptedInput recorded_;
  long long samplings_ = 0;

  std::vector<SampledInputEvent> frameEvents_;
  std::vector<PressState> presses_;  // this frame's, the one carried over included
  long long current_ = -1;
  long long nextPressId_ = 0;
  glm::vec2 position_{0.0f};
  glm::vec2 delta_{0.0f};
  glm::vec2 stick_{0.0f};
  std::vector<std::string> keysHeld_, keysDown_, keysUp_;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool pointerVisible_ = true;
};

}  // namespace platform
