// A screen canvas of 540×960 units on a 1080×1920 screen (2 pixels a unit), elements placed by
// their lower-left corner in canvas units, and taps played through the scripted input.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/interface_event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace testing_support {

class InterfaceFixture : public EngineFixture {
 protected:
  static constexpr float kPixelsPerUnit = 2.0f;

  InterfaceFixture() {
    engine->SetScreenSize(1080, 1920);
    input = engine->GetSystem<platform::InputSystem>();
    events = engine->GetSystem<platform::InterfaceEventSystem>();
  }

  platform::Canvas& MakeCanvas(const char* name, int sortingOrder = 0) {
    platform::SceneObject& o = scene().CreateObject(name);
    o.AddComponent<platform::RectTransform>();
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.SetReferenceResolution({540, 960});
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
  }

  /// An element whose lower-left corner sits `corner` units from its parent's lower-left.
  platform::RectTransform& Element(const char* name, platform::Transform& parent, glm::vec2 corner,
                                   glm::vec2 size) {
    auto& rt = scene().CreateObject(name, &parent).AddComponent<platform::RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(corner);
    rt.SetSizeDelta(size);
    return rt;
  }

  platform::Image& Panel(const char* name, platform::Transform& parent, glm::vec2 corner,
                         glm::vec2 size) {
    return Element(name, parent, corner, size).object().AddComponent<platform::Image>();
  }

  /// A button with an image, counting its clicks in `clicks`.
  platform::Button& MakeButton(const char* name, platform::Transform& parent, glm::vec2 corner,
                               glm::vec2 size, int* clicks) {
    platform::Image& image = Panel(name, parent, corner, size);
    auto& button = image.object().AddComponent<platform::Button>();
    if (clicks) button.AddListener([clicks] { ++*clicks; });
    return button;
  }

  /// Plays `script` and runs `frames` frames.
  void Play(platform::ScriptedInput script, int frames) {
    input->Play(std::move(script));
    RunFrames(frames);
  }

  static glm::vec2 Pixel(glm::vec2 units) { return units * kPixelsPerUnit; }

  platform::InputSystem* input = nullptr;
  platform::InterfaceEventSystem* events = nullptr;
};

}  // namespace testing_support
