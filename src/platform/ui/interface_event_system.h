// InterfaceEventSystem: routes the frame's pointer events to the interface, in
// Phase::InterfaceEvents, before any game code runs. A press goes to the topmost element that
// accepts hits under the pointer (see InterfaceRaycaster); the press is then the interface's and
// the game does not see it (InputSystem::TakePress). What no element takes reaches the game.
//
// From the hit element up its parents, the first object with a Button, PointerDownTrigger,
// PointerUpTrigger or Slider gets the press, and the first with a Slider or ScrollView gets the
// drags. A button clicks when the press is released over it; a press that moves more than
// kDragThresholdPixels on a scroll view becomes a scroll drag and clicks nothing. In the layout
// phase (before the LayoutSystem) it glides released scroll views on the unscaled clock.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_up_trigger.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace platform {

class InputSystem;
class Scene;
struct SampledInputEvent;

class InterfaceEventSystem final : public EngineSystem {
 public:
  /// Pointer travel, in screen pixels, that turns a press on a scroll view into a drag.
  static constexpr float kDragThresholdPixels = 10.0f;

  std::string_view systemName() const override { return "InterfaceEventSystem"; }
  int order() const override { return SystemOrder::kInterface; }
  void OnAttach(Engine& engine) override;
  void OnDetach() override;
  void InterfaceEvents() override;
  void Layout() override;
  void OnLevelUnloaded() override { press_ = {}; }

  /// The element the press in progress landed on (null when none, or the game has it).
  Graphic* pressedGraphic() const { return press_.hit.get(); }

 private:
  struct Press {
    long long id = -1;
    Ref<Graphic> hit;
    Ref<Button> button;
    Ref<PointerUpTrigger> upTrigger;
    Ref<Slider> slider;
    Ref<ScrollView> scroll;
    glm::vec2 downAt{0.0f};
    bool dragging = false;
    bool cancelled = false;  // became a scroll drag: no click
  };
  void Route(InputSystem& input, const SampledInputEvent& e);
  void Down(InputSystem& input, long long id, glm::vec2 at);
  void Move(glm::vec2 at);
  void Up(glm::vec2 at);
  bool Over(const Button& button, glm::vec2 at) const;
  void SlideTo(Slider& slider, glm::vec2 at);

  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  Press press_;
  std::vector<ScrollView*> scrollViews_;  // kept to reuse its storage
};

}  // namespace platform
