// A headless level for targets: a stand-in character that records what targets do to it, a
// recorder whose Note(n) authored events call, and helpers to load level text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "support/coin_handler_scene.h"
#include "support/engine_fixture.h"
#include "targets/run_character.h"

namespace target_tests {

/// The player's character as far as targets know it.
class TestCharacter : public platform::Component, public IRunCharacter {
 public:
  platform::Transform& transform() const override { return Component::transform(); }
  platform::Transform* HitPos() const override { return nullptr; }
  platform::Collider* Collider() const override { return nullptr; }
  bool IsDead() const override { return false; }
  float hp() const override { return 0; }
  void TakeDamage(float damage, glm::vec3) override {
    hits.push_back(damage);
    if (onHit) onHit();
  }
  void OnPlayerTouched() override {}
  void OnStatChanges(bool isDebuff) override { statChanges.push_back(isDebuff); }

  std::vector<float> hits;
  std::vector<bool> statChanges;
  std::function<void()> onHit;  // called after each hit is noted
};

/// Authored events call Note(n); the numbers land in `notes` in call order.
class Recorder : public platform::Component {
 public:
  void Describe(platform::Fields& f) override {
    Component::Describe(f);
    f.Method("Note", &Recorder::Note);
  }
  void Note(int n) { notes.push_back(n); }
  std::vector<int> notes;
};

class TargetsTest : public testing_support::EngineFixture {
 protected:
  TargetsTest() {
    auto& registry = platform::TypeRegistry::Get();
    registry.RegisterComponent<TestCharacter>("TestCharacter");
    registry.RegisterComponent<Recorder>("Recorder");
  }

  /// Loads `objects` (the inside of a scene's object list) and runs the first frame.
  std::vector<platform::SceneObject*> Load(const std::string& objects) {
    auto roots = platform::SceneLoader(scene()).LoadSceneText(R"({"objects": [)" + objects + "]}",
                                                              "targets_level.json");
    RunFrames(1);
    return roots;
  }

  /// The one component of type T in the level (inactive objects included).
  template <class T>
  T& Only() {
    T* t = scene().FindObjectOfType<T>(true);
    EXPECT_NE(t, nullptr);
    return *t;
  }

  static constexpr const char* kCharacter =
      R"({"id": "character", "name": "Character", "components": [{"type": "TestCharacter"}]})";
  /// A coin counter on an overlay canvas, the icon and piece templates and the handler.
  inline static const std::string kCurrencies = testing_support::CoinCounterObjects();
  static constexpr const char* kRecorder =
      R"({"id": "rec", "name": "Recorder", "components": [{"type": "Recorder"}]})";
};

}  // namespace target_tests
