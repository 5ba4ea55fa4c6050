// Pointer routing: down picks the element and its controls, moves drive sliders, scroll drags and
// the button's pressed look, up clicks. Each control's calls are isolated: one that throws is
// logged and the routing goes on.
#include "platform/ui/interface_event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/layout_system.h"
#include "platform/ui/pointer_down_trigger.h"
#include "platform/ui/pointer_up_trigger.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace platform {
namespace {

// Runs the call at once and turns whatever it throws into an error log entry, so the caller
// continues with its next step.
template <class F>
void Isolated(const Component& c, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " on '" + c.name() + "' threw: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " on '" + c.name() + "' threw an unknown exception");
  }
}

// A disabled component counts as absent, which lets the walk in Down continue to a parent's
// control.
template <class T>
T* Usable(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

void InterfaceEventSystem::OnAttach(Engine& engine) {
  engine_ = &engine;
  scene_ = &engine.scene();
}

// The null pointers make InterfaceEvents and Layout return early until the next attach.
void InterfaceEventSystem::OnDetach() {
  press_ = {};
  scene_ = nullptr;
  engine_ = nullptr;
}

void InterfaceEventSystem::InterfaceEvents() {
  if (!engine_) return;
  InputSystem* input = engine_->GetSystem<InputSystem>();
  if (!input) return;
  bool laidOut = false;
  for (const SampledInputEvent& e : input->frameEvents()) {
    // An idle press_ has id -1, so a negative id let through here would match it in Route.
    if (e.press < 0) continue;
    // Hit tests read the placed Transforms: place what changed since the last layout first
    // (a new screen size, elements moved by code).
    if (!laidOut) {
      if (auto* layout = engine_->GetSystem<LayoutSystem>()) layout->LayOutNow();
      laidOut = true;
    }
    Route(*input, e);
  }
}

// Moves and releases count only for the open press, so another finger's are dropped. A down is
// handled whatever its id, and can replace the open press.
void InterfaceEventSystem::Route(InputSystem& input, const SampledInputEvent& e) {
  switch (e.event.type) {
    case InputEventType::PointerDown:
      Down(input, e.press, e.event.position);
      break;
    case InputEventType::PointerMove:
      if (e.press == press_.id) Move(e.event.position);
      break;
    case InputEventType::PointerUp:
      if (e.press == press_.id) Up(e.event.position);
      break;
    default:
      break;
  }
}

void InterfaceEventSystem::Down(InputSystem& input, long long id, glm::vec2 at) {
  if (press_.id >= 0) {
    // A new press while one is open (its release was lost): the old one ends without a click.
    if (Button* b = press_.button.get()) b->SetPressed(false);
    if (ScrollView* s = press_.scroll.get()) s->EndDrag();
    press_ = {};
  }
  Graphic* hit = InterfaceRaycaster::Raycast(*scene_, at);
  // press_ stays idle, so the later moves and release of this press match nothing here.
  if (!hit) return;  // the game's
  input.TakePress(id);
  press_.id = id;
  press_.hit = hit;
  press_.downAt = at;

  SceneObject* pressObject = nullptr;
  // One walk finds both receivers. For a button inside a scroll view, the button becomes
  // pressObject and the walk goes on to the scroll view. A slider ends the walk, so a scroll view
  // above it gets no drags.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    SceneObject& o = t->object();
    if (!pressObject && (Usable<Button>(o) || Usable<PointerDownTrigger>(o) ||
                         Usable<PointerUpTrigger>(o) || Usable<Slider>(o))) {
      pressObject = &o;
    }
    if (Slider* s = Usable<Slider>(o)) {
      press_.slider = s;
      break;
    }
    if (ScrollView* s = Usable<ScrollView>(o)) {
      press_.scroll = s;
      break;
    }
  }
  if (pressObject) {
    // Button and triggers come from the same object; one further up gets nothing from this press.
    press_.button = Usable<Button>(*pressObject);
    press_.upTrigger = Usable<PointerUpTrigger>(*pressObject);
    if (PointerDownTrigger* down = Usable<PointerDownTrigger>(*pressObject)) {
      Isolated(*down, "PointerDownTrigger", [&] { down->Fire(); });
    }
    // The button is read from press_ again because the down trigger's handler has just run and may
    // have changed things.
    if (Button* b = press_.button.get()) b->SetPressed(true);
  }
  if (Slider* s = press_.slider.get()) SlideTo(*s, at);
  if (ScrollView* s = press_.scroll.get())
    s->SetVelocity(glm::vec2(0.0f));  // a touch stops a glide
}

void InterfaceEventSystem::Move(glm::vec2 at) {
  if (Slider* s = press_.slider.get()) SlideTo(*s, at);
  ScrollView* scroll = press_.scroll.get();
  RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
  // Measures straight distance from the down point, not the path travelled: an offset of (6, 8) is
  // exactly 10 and starts the drag.
  if (viewport && !press_.dragging && glm::length(at - press_.downAt) >= kDragThresholdPixels) {
    if (auto p = InterfaceRaycaster::ScreenToLocal(*viewport, at)) {
      press_.dragging = true;
      // Stays set until the press ends, so moving back over the button cannot revive the click.
      // The up trigger fires now, and Up returns early for a cancelled press, so it fires once.
      press_.cancelled = true;
      scroll->BeginDrag(*p);
      if (Button* b = press_.button.get()) b->SetPressed(false);
      if (PointerUpTrigger* up = press_.upTrigger.get()) {
        Isolated(*up, "PointerUpTrigger", [&] { up->Fire(); });
      }
    }
  }
  if (press_.dragging && viewport) {
    if (auto p = InterfaceRaycaster::ScreenToLocal(*viewport, at)) scroll->Drag(*p);
  }
  // The pressed look follows the pointer: off when it leaves the button, on again when it returns.
  if (Button* b = press_.button.get(); b && !press_.cancelled) b->SetPressed(Over(*b, at));
}

void InterfaceEventSystem::Up(glm::vec2 at) {
  // press_ is emptied before any handler runs, so a handler that unloads the level or asks for
  // pressedGraphic finds no open press, while this copy stays intact.
  Press press = std::exchange(press_, {});
  // Must come before the cancelled check, since every drag is also cancelled.
  if (ScrollView* s = press.scroll.get(); s && press.dragging) s->EndDrag();
  if (press.cancelled) return;
  if (PointerUpTrigger* up = press.upTrigger.get()) {
    Isolated(*up, "PointerUpTrigger", [&] { up->Fire(); });
  }
  if (Button* b = press.button.get()) {
    const bool over = Over(*b, at);
    b->SetPressed(false);
    if (over) Isolated(*b, "Button click", [&] { b->Click(); });
  }
}

// Casts again instead of testing the button's rectangle: an element covering the button blocks it,
// while a hit on a label or icon below it in the tree counts.
bool InterfaceEventSystem::Over(const Button& button, glm::vec2 at) const {
  const Graphic* hit = InterfaceRaycaster::Raycast(*scene_, at);
  return hit && hit->transform().IsChildOf(button.transform());
}

// Only x matters, so the pointer may stray above or below the slider. With the rectangle starting
// at x = -100 and 200 wide, local x 50 gives 0.75; points past either end clamp to 0 or 1.
void InterfaceEventSystem::SlideTo(Slider& slider, glm::vec2 at) {
  if (!slider.interactable()) return;
  const auto* rt = slider.GetComponent<RectTransform>();
  if (!rt) return;
  const auto local = InterfaceRaycaster::ScreenToLocal(*rt, at);
  const RectTransform::Rect r = rt->rect();
  if (!local || r.width <= 0) return;
  const float t = std::clamp((local->x - r.x) / r.width, 0.0f, 1.0f);
  Isolated(slider, "Slider change", [&] { slider.SetNormalizedValue(t); });
}

void InterfaceEventSystem::Layout() {
  if (!scene_) return;
  const float seconds = engine_->clock().unscaledDeltaTime();
  scrollViews_.clear();
  scene_->componentIndex().Collect(scrollViews_);
  for (ScrollView* s : scrollViews_) {
    // Views at rest are skipped; a held view is ticked even at zero velocity.
    if (s->dragging() || s->velocity() != glm::vec2(0.0f)) s->Tick(seconds);
  }
}

}  // namespace platform
