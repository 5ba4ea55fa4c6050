// The runner stays in sight: on level 10, a runner steered through a punch meter, a row of bags
// and past fighters is covered on screen by an opaque mesh for a few frames at most, where with
// the fader switched off the same run is hidden for long stretches; world labels never stand
// taller on screen than the readable limit. Headless, the camera rig driving the main camera.
#include "run/occlusion_fader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "levelflow/lane_steering.h"
#include "levelflow/level_run_fixture.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "run/movement_handler.h"

namespace {

struct Sight {
  int longestHidden = 0;   // frames in a row the runner was covered by an opaque mesh
  int framesBetween = 0;   // frames something stood between the camera and the runner
  float tallestLabel = 0;  // screen fraction of the tallest world label's glyphs
};

class OcclusionFaderTest : public levelflow_testing::LevelRunFixture {
 protected:
  // Through the meter (x 2.2 at z 70), the middle bag of the row at z 90, then the guard of the
  // gate row at z 99 (x -1.35); the fighters of the level walk out to meet the runner.
  static float LaneAt(float z) { return z < 84.0f ? 2.2f : (z < 95.0f ? 0.0f : -1.35f); }

  Sight Run(bool fader) {
    store.DeleteAll();
    EXPECT_TRUE(Open(10));
    auto* f = scene().FindObjectOfType<OcclusionFader>();
    EXPECT_NE(f, nullptr) << "the gameplay camera carries the fader";
    if (f) f->SetEnabled(fader);
    // Years enough to run the whole stretch whatever it touches.
    Velka::Stats::StatsHandler::GetInstance()->SetTempEffect(StatTypes::Year, 300, true);
    PlayerBehaviour::instance->UpdateStats(false);
    Tap();
    auto* mover = scene().FindObjectOfType<MovementHandler>();
    platform::Transform& body = *mover->player;
    Sight sight;
    int hidden = 0;
    std::vector<platform::MeshRenderer*> meshes;
    std::vector<platform::TextLabel*> labels;
    const platform::Transform& root = *PlayerBehaviour::instance->transform().root();
    const levelflow_testing::LaneSteering steer;
    for (int frame = 0; frame < 60 * 60 && body.position().z < 112.0f; ++frame) {
      const glm::vec3 at = body.position();
      if (at.z < 60.0f) {
        steer();  // the level's own way up to the stretch
      } else {
        const float x = at.x + std::clamp(LaneAt(at.z) - at.x, -0.15f, 0.15f);
        body.SetPosition({x, at.y, at.z});
      }
      RunFrames(1);
      const platform::Camera* camera = platform::Camera::Main();
      if (!camera || at.z < 60.0f) continue;
      const auto runner = OcclusionFader::RunnerBox(*camera, body);
      meshes.clear();
      scene().FindObjectsOfType(meshes);
      bool between = false, opaque = false;
      for (const platform::MeshRenderer* m : meshes) {
        if (!m->enabled() || m->transform().IsChildOf(root)) continue;
        // Anything reaching nearer the camera than the runner that hides a quarter of it,
        // short of the track, which runs on far beyond.
        const auto box = OcclusionFader::BoxOf(*camera, *m);
        if (!box.valid || box.nearDepth >= runner.nearDepth || box.farDepth > runner.farDepth + 5 ||
            runner.CoveredBy(box) < 0.25f) {
          continue;
        }
        between = true;
        for (const auto& mat : m->materials()) opaque = opaque || (mat && mat->color.a >= 1.0f);
      }
      sight.framesBetween += between ? 1 : 0;
      hidden = opaque ? hidden + 1 : 0;
      sight.longestHidden = std::max(sight.longestHidden, hidden);

      labels.clear();
      scene().FindObjectsOfType(labels);
      const float tanHalf = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
      for (const platform::TextLabel* l : labels) {
        if (l->object().GetComponentInParent<platform::Canvas>() || l->text().empty() ||
            l->transform().IsChildOf(root)) {
          continue;  // overlay labels, and the runner's own messages travelling with it
        }
        const float depth = camera->WorldToScreenPoint(l->transform().position()).z;
        // Labels nearer the camera than the runner; a message over the runner is its own size.
        if (depth <= camera->nearClipPlane() + 0.5f || depth >= runner.nearDepth) continue;
        const float glyph = l->fontSize() * 0.1f * l->transform().lossyScale().y;
        sight.tallestLabel = std::max(sight.tallestLabel, glyph / (2.0f * tanHalf * depth));
      }
    }
    EXPECT_GE(body.position().z, 112.0f) << "the run got through the stretch";
    return sight;
  }
};

TEST_F(OcclusionFaderTest, WhatStandsBetweenTheCameraAndTheRunnerFadesAndLabelsStayReadable) {
  const Sight off = Run(false);
  EXPECT_GT(off.longestHidden, 20) << "the stretch does hide an unaided runner";
  const Sight on = Run(true);
  EXPECT_GT(on.framesBetween, 20) << "things still pass between";
  EXPECT_LE(on.longestHidden, 3) << "covered by an opaque mesh for a few frames at most";
  const float limit = scene().FindObjectOfType<OcclusionFader>()->labelScreenFraction;
  EXPECT_GT(off.tallestLabel, limit) << "close labels grow large without the fader";
  // The camera moves after the fader has looked: a frame's approach of slack.
  EXPECT_LE(on.tallestLabel, limit * 1.25f);
}

}  // namespace
