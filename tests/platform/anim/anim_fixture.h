// A test engine with controllers written as JSON text into a scratch data folder, and animators
// made on fresh objects.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/data_assets.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace anim_test {

class AnimFixture : public testing_support::EngineFixture {
 protected:
  AnimFixture() : dir("anim"), data(dir.path()) {}

  /// Loads `json` as a controller (checked as a file would be).
  platform::AnimatorController& Controller(const std::string& json) {
    const std::string name = "controller_" + std::to_string(++count_);
    std::ofstream(dir.path() / (name + ".json")) << json;
    return data.Get<platform::AnimatorController>(name);
  }
  platform::Animator& MakeAnimator(platform::AnimatorController& c, const char* name = "Anim") {
    platform::Animator& a = scene().CreateObject(name).AddComponent<platform::Animator>();
    a.SetController(&c);
    return a;
  }

  testing_support::ScratchDir dir;
  platform::DataAssets data;

 private:
  int count_ = 0;
};

}  // namespace anim_test
