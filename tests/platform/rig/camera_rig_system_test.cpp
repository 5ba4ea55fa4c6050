// The rig system driving the main camera: following with an offset, looking at a target, the
// choice by priority and by who was switched on last, eased blends both ways, the lens field of
// view, the tremble as game code shakes it, authoring from a level file.
#include "platform/rig/camera_rig_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/engine_wiring.h"
#include "platform/core/engine.h"
#include "platform/core/load_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/rig/camera_rig.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-4f;
constexpr int kHalfBlendFrames = 15;  // 0.25 s at 60 Hz, half of the default 0.5 s blend

// Gives each test an engine with one main camera and the wired rig system. Both pointers are
// borrowed from the engine and its scene, so a test that replaces the engine must fetch them
// again.
class CameraRigTest : public testing_support::EngineFixture {
 protected:
  CameraRigTest() {
    Camera& cam = scene().CreateObject("Main Camera").AddComponent<Camera>();
    cam.SetMainCamera(true);
    camera = &cam;
    system = engine->GetSystem<CameraRigSystem>();
  }

  /// A rig standing at `position` with no follow target and no noise.
  CameraRig& Rig(const char* name, int priority, glm::vec3 position, float fov = 60) {
    // The blend-in time is left at its default of half a second; tests that need a cut set it to
    // zero themselves.
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(position);
    auto& rig = o.AddComponent<CameraRig>();
    rig.SetPriority(priority);
    rig.SetFieldOfView(fov);
    return rig;
  }

  glm::vec3 cameraPosition() const { return camera->transform().position(); }

  Camera* camera = nullptr;
  CameraRigSystem* system = nullptr;
};

void ExpectNear(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.z, want.z, kEps) << what;
}

TEST_F(CameraRigTest, TheSystemRunsAfterAnimationAndBeforeTheInterfaceLayout) {
  ASSERT_NE(system, nullptr) << "wired by app::WireEngine";
  EXPECT_LT(system->order(), SystemOrder::kLayout);
  // A rig must read its target after animation has moved it, and the layout must see the camera's
  // final place. Running earlier or later would leave one of them a frame behind.
  EXPECT_GT(system->order(), SystemOrder::kAnimation);
}

TEST_F(CameraRigTest, FollowsItsTargetWithTheOffsetInTheChosenAxes) {
  struct Case {
    const char* name;
    RigOffsetSpace space;
    float targetYawDegrees;
    glm::vec3 expected;  // target at (1, 0, 10), offset (0, 3, -6)
  };
  // At 90 degrees of yaw the target's forward turns from +z to +x, so the 6 units behind it come
  // off x: 1 - 6 = -5, with z still 10. At 180 degrees they are added to z: 10 + 6 = 16. The
  // height of 3 is the same throughout, as yaw leaves the y axis alone.
  const Case cases[] = {
      {"world axes, target straight", RigOffsetSpace::World, 0, {1, 3, 4}},
      {"world axes ignore the target's turn", RigOffsetSpace::World, 90, {1, 3, 4}},
      {"target axes, target straight", RigOffsetSpace::Target, 0, {1, 3, 4}},
      {"target axes turn with it (behind is -x)", RigOffsetSpace::Target, 90, {-5, 3, 10}},
      {"target axes, target turned back", RigOffsetSpace::Target, 180, {1, 3, 16}},
  };
  for (const Case& c : cases) {
    SceneObject& target = scene().CreateObject("Player");
    target.transform().SetPosition({1, 0, 10});
    target.transform().SetEulerAngles({0, c.targetYawDegrees, 0});
    CameraRig& rig = Rig("Follow", 10, {0, 0, 0});
    rig.SetFollow(&target.transform());
    rig.SetFollowOffset({0, 3, -6});
    rig.SetOffsetSpace(c.space);
    rig.SetBlendInTime(0);  // each case cuts to its rig
    RunFrames(1);
    // The rig itself is moved to the offset point, and the camera then takes the rig's place; both
    // are checked so that a fault in either step shows.
    ExpectNear(rig.transform().position(), c.expected, c.name);
    ExpectNear(cameraPosition(), c.expected, c.name);

    // The run goes on: the camera keeps the offset in the same frame.
    target.transform().Translate({0, 0, 5}, true);
    // The expected point moves by (0, 0, 5) even for the turned targets, so the translation above
    // is along world axes. One frame has to be enough, with no lag behind the target.
    RunFrames(1);
    ExpectNear(cameraPosition(), c.expected + glm::vec3(0, 0, 5), c.name);
    // Removing both leaves the next case with no old rig of equal priority and no second player.
    scene().DestroyImmediate(target);
    scene().DestroyImmediate(rig.object());
  }
}

TEST_F(CameraRigTest, LooksAtItsTargetOrKeepsItsOwnRotation) {
  SceneObject& target = scene().CreateObject("Player");
  target.transform().SetPosition({0, 0, 10});
  CameraRig& rig = Rig("Rig", 10, {0, 0, 0});
  rig.transform().SetEulerAngles({0, 30, 0});
  RunFrames(1);
  // The dot product of two unit vectors is 1 when they point the same way; within this tolerance
  // they differ by less than one degree.
  EXPECT_NEAR(glm::dot(camera->transform().forward(), rig.transform().forward()), 1, kEps)
      << "no look-at target: the rig's authored rotation";

  rig.SetFollow(&target.transform());
  // The sideways offset puts the camera at (4, 3, 4) with the target at (0, 0, 10), so looking at
  // it takes both a turn and a tilt.
  rig.SetFollowOffset({4, 3, -6});
  rig.SetLookAt(&target.transform());
  RunFrames(1);
  const glm::vec3 toTarget = glm::normalize(target.transform().position() - cameraPosition());
  EXPECT_NEAR(glm::dot(camera->transform().forward(), toTarget), 1, kEps);
  // A right vector without a y part means there is no roll, which the forward check alone could
  // not tell.
  EXPECT_NEAR(camera->transform().right().y, 0, kEps) << "the horizon stays level";

  // The rig still names this object as its follow and its look-at target. Later frames must notice
  // that it is gone and neither read it nor fall back to the origin.
  scene().DestroyImmediate(target);
  const glm::vec3 before = cameraPosition();
  RunFrames(3);
  ExpectNear(cameraPosition(), before, "a lost target leaves the rig where it was");
}

TEST_F(CameraRigTest, TheActiveRigOfHighestPriorityDrivesTiesGoToTheLastSwitchedOn) {
  // Each rig stands at its own x, so the camera position alone tells which one is driving.
  CameraRig& low = Rig("Low", 5, {1, 0, 0});
  CameraRig& high = Rig("High", 20, {2, 0, 0});
  for (CameraRig* r : {&low, &high}) r->SetBlendInTime(0);  // cuts: this is about the choice
  // The choice is made while a frame runs, so the helper runs one before it looks. It then checks
  // both the reported rig and the camera's actual place.
  auto drives = [&](CameraRig& want, const char* why) {
    RunFrames(1);
    EXPECT_EQ(system->drivingRig(), &want) << why;
    ExpectNear(cameraPosition(), want.transform().position(), why);
  };
  drives(high, "higher priority");

  CameraRig& tie = Rig("Tie", 20, {3, 0, 0});
  tie.SetBlendInTime(0);
  drives(tie, "equal priority, made later");
  // No frame runs between off and on, so the system cannot see the gap by comparing frames; the
  // switching on itself has to renew the rig's place in the order.
  high.SetEnabled(false);
  high.SetEnabled(true);
  drives(high, "equal priority, enabled again later");
  // The same holds when the whole object is toggled and the component's own enabled flag never
  // changes.
  tie.object().SetActive(false);
  tie.object().SetActive(true);
  drives(tie, "equal priority, its object switched on again later");
  high.object().SetActive(false);
  tie.SetEnabled(false);
  drives(low, "the only active rig, whatever its priority");
  // Low now has 50 against High's 20, so High being switched on later does not help it: the order
  // of switching on counts between equals only.
  low.SetPriority(50);
  high.object().SetActive(true);
  drives(low, "a priority raised at run time counts");
  // With Low out, High and Tie are equal at 20. High came back two steps ago and Tie comes back
  // last, so Tie wins.
  low.SetEnabled(false);
  tie.SetEnabled(true);
  drives(tie, "tie switched on after high");
}

TEST_F(CameraRigTest, TheFirstRigCutsAndAChangeBlendsEasedOverTheBlendTime) {
  // With no rig before it there is no view to blend from, so the camera must be in place after a
  // single frame.
  CameraRig& play = Rig("Play", 10, {0, 2, -5}, 60);
  RunFrames(1);
  ExpectNear(cameraPosition(), {0, 2, -5}, "the first rig cuts");
  EXPECT_FALSE(system->blending());

  // The finish switches a second rig on.
  CameraRig& finish = Rig("Finish", 20, {10, 2, -5}, 40);
  // Finish differs from Play in position, yaw and field of view, so this one blend covers all
  // three.
  finish.transform().SetEulerAngles({0, 90, 0});
  RunFrames(1);
  EXPECT_TRUE(system->blending());
  // A linear blend would already be at 10 / 30 = 0.33 after one of its 30 frames.
  EXPECT_LT(cameraPosition().x, 0.1f) << "eased: the first frame barely moves";

  // With the frame above this makes 15 of 30. An easing that is symmetric passes through one half
  // at half the time, which gives x = 5, a field of view of 50 and a yaw of 45.
  RunFrames(kHalfBlendFrames - 1);
  ExpectNear(cameraPosition(), {5, 2, -5}, "half way at half the time (eased in and out)");
  EXPECT_NEAR(camera->fieldOfView(), 50, kEps);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 45, 1e-2f);

  RunFrames(kHalfBlendFrames);
  // The blend has to end on its 30th frame, not one later.
  EXPECT_FALSE(system->blending());
  ExpectNear(cameraPosition(), {10, 2, -5}, "complete after the blend time");
  // Compared more tightly than during the blend: once it is over the camera holds the rig's own
  // value.
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 40);
  EXPECT_NEAR(glm::dot(camera->transform().forward(), finish.transform().forward()), 1, kEps);
  EXPECT_EQ(system->drivingRig(), &finish);
  (void)play;
}

TEST_F(CameraRigTest, SwitchingTheHigherRigOffHandsBackWithABlend) {
  // The three ways a rig can stop driving. Destroyed is the hardest, as the rig no longer exists
  // while the blend away from it is running, so the starting view cannot be read from it.
  enum class Off { Disabled, ObjectInactive, Destroyed };
  for (Off off : {Off::Disabled, Off::ObjectInactive, Off::Destroyed}) {
    CameraRig& base = Rig("Base", 10, {0, 0, 0});
    CameraRig& top = Rig("Top", 20, {8, 0, 0});
    // Top keeps its default half second, so the two blend times can be told apart below.
    base.SetBlendInTime(1.0f);  // the blend time of the rig that takes over counts
    // Forty frames outlast the default blend, so Top is settled whether it cut or blended in.
    RunFrames(40);
    ASSERT_EQ(system->drivingRig(), &top);
    ASSERT_FALSE(system->blending());

    if (off == Off::Disabled) top.SetEnabled(false);
    if (off == Off::ObjectInactive) top.object().SetActive(false);
    if (off == Off::Destroyed) scene().DestroyImmediate(top.object());
    RunFrames(30);  // half of base's second
    EXPECT_EQ(system->drivingRig(), &base) << static_cast<int>(off);
    EXPECT_TRUE(system->blending()) << static_cast<int>(off);
    // Half way from 8 to 0. With Top's half second instead, the blend would already be over and x
    // would be 0.
    EXPECT_NEAR(cameraPosition().x, 4, 1e-3f) << static_cast<int>(off);
    // One frame more than the 30 that remain, so rounding in the summed frame times cannot leave
    // the blend just short of its end.
    RunFrames(31);
    EXPECT_FALSE(system->blending()) << static_cast<int>(off);
    ExpectNear(cameraPosition(), {0, 0, 0}, "handed back");

    scene().DestroyImmediate(base.object());
    // In the Destroyed case `top` already refers to a dead object and must not be touched again.
    if (off != Off::Destroyed) scene().DestroyImmediate(top.object());
    // A frame without any rig separates this case from the next.
    RunFrames(1);
  }
}

TEST_F(CameraRigTest, ASwitchMidBlendStartsFromWhatTheCameraShows) {
  CameraRig& a = Rig("A", 10, {0, 0, 0});
  RunFrames(1);
  CameraRig& b = Rig("B", 20, {10, 0, 0});
  RunFrames(kHalfBlendFrames);
  // Half way through the blend the camera shows a place that belongs to neither rig, about x = 5.
  const glm::vec3 midway = cameraPosition();
  b.SetEnabled(false);
  RunFrames(1);
  // The new blend starts here, and its first eased frame hardly moves. Starting from B would show
  // x near 10, and cutting to A would show 0.
  EXPECT_NEAR(cameraPosition().x, midway.x, 0.1f) << "no jump back to A";
  EXPECT_GT(cameraPosition().x, 1) << "still on the way";
  // Together with the frame above this is 31 frames, just past A's half second, counted from the
  // switch and not from the first blend.
  RunFrames(30);
  ExpectNear(cameraPosition(), a.transform().position(), "ends on A");
}

TEST_F(CameraRigTest, ANewLevelsFirstRigCutsInsteadOfSweepingFromTheOldLevel) {
  // The camera outlives the load, so the fixture's pointer stays valid and the camera still shows
  // the old level's view. That is what makes a sweep possible at all.
  camera->object().KeepAcrossLoads();
  Rig("Old level", 10, {0, 0, 0});
  RunFrames(1);
  engine->LoadSceneImmediate(0);
  // Checked before any frame has run, so a rig that went with its level may not be reported even
  // for a moment.
  ASSERT_EQ(system->drivingRig(), nullptr) << "the old level's rig went with it";
  Rig("New level", 10, {20, 0, 0});
  // A blend from the old view would leave the camera close to x = 0 after this frame.
  RunFrames(1);
  EXPECT_FALSE(system->blending());
  ExpectNear(cameraPosition(), {20, 0, 0}, "cut");
}

TEST_F(CameraRigTest, TheLensFieldOfViewPassesToTheCameraEveryFrame) {
  CameraRig& rig = Rig("Rig", 10, {0, 0, 0});
  struct Case {
    float set, expected;
  };
  // The camera gets the rig's value held between 1 and 179 degrees: 0 and -20 both give 1, and 500
  // gives 179. A change on the driving rig shows in the next frame, without a blend.
  const Case cases[] = {{45, 45}, {70, 70}, {60.5f, 60.5f}, {0, 1}, {-20, 1}, {500, 179}};
  for (const Case& c : cases) {
    rig.SetFieldOfView(c.set);
    RunFrames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), c.expected) << c.set;
  }
}

TEST_F(CameraRigTest, RaisingTheNoiseGainsShakesTheViewAndZeroStillsIt) {
  CameraRig& rig = Rig("Rig", 10, {0, 2, -5});
  // A reference into the rig, so the gains set further down take effect without handing the noise
  // back.
  CameraNoise& noise = rig.noise();
  noise.profile.positionAmplitude = {0.2f, 0.1f, 0.05f};
  noise.profile.rotationAmplitude = {2, 1, 0.5f};
  RunFrames(10);
  ExpectNear(cameraPosition(), {0, 2, -5}, "zero gain: still");
  EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::vec3(0, 0, 1)), 1, 1e-6f);
  // Read after ten frames, when the rig's first cut has already been counted.
  const uint64_t changes = camera->transform().worldChangeCount();
  RunFrames(5);
  // Placing the camera again in the same pose must not count as a change, or whatever watches the
  // counter would redo its work each frame.
  EXPECT_EQ(camera->transform().worldChangeCount(), changes) << "a still view moves nothing";

  noise.amplitudeGain = 1.5f;  // a punch
  noise.frequencyGain = 2;
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    const glm::vec3 d = cameraPosition() - glm::vec3(0, 2, -5);
    // Each axis has its own bound of amplitude × gain, here 0.2 × 1.5 = 0.3; the 1e-5 covers the
    // rounding of the subtraction.
    EXPECT_LE(std::abs(d.x), 0.2f * 1.5f + 1e-5f);
    EXPECT_LE(std::abs(d.y), 0.1f * 1.5f + 1e-5f);
    EXPECT_LE(std::abs(d.z), 0.05f * 1.5f + 1e-5f);
    // The noise passes through zero again and again, so a single frame could look still. The
    // largest offset of the half second shows that there was movement.
    largest = std::max(largest, glm::length(d));
  }
  EXPECT_GT(largest, 0.02f) << "the view trembles";
  // If the tremble were written to the rig, it would be added on top of itself frame after frame
  // and the view would wander off.
  ExpectNear(rig.transform().position(), {0, 2, -5}, "the tremble is the camera's, not the rig's");

  noise.amplitudeGain = 0;
  RunFrames(1);
  ExpectNear(cameraPosition(), {0, 2, -5}, "back to stillness at once");
}

TEST_F(CameraRigTest, TheSameFramesGiveTheSameTrembleInEveryRun) {
  // Builds its own rig in whichever scene is current, so the same steps can be played in both
  // engines.
  auto run = [this]() {
    CameraRig& rig = Rig("Rig", 10, {0, 2, -5});
    rig.noise().amplitudeGain = 1;
    rig.noise().profile.positionAmplitude = {0.3f, 0.3f, 0.3f};
    std::vector<glm::vec3> path;
    for (int i = 0; i < 90; ++i) {
      // A change of pace on the way makes the path depend on the noise time built up so far, not
      // just on the frame number.
      if (i == 45) rig.noise().frequencyGain = 3;
      RunFrames(1);
      path.push_back(cameraPosition());
    }
    return path;
  };
  const std::vector<glm::vec3> first = run();
  // A fresh engine, as a second run of the game would have.
  engine.reset();
  // The objects behind `camera` and `system` went with the old engine, so both are fetched again
  // before the second run uses them.
  engine = std::make_unique<Engine>(testing_support::AssetsDir());
  app::WireEngine(*engine, {.physics = false});
  camera = &scene().CreateObject("Main Camera").AddComponent<Camera>();
  system = engine->GetSystem<CameraRigSystem>();
  const std::vector<glm::vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Exact equality on purpose: the same steps must give the same bits, and a tolerance would hide
  // a dependence on real time or on leftover state.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "frame " << i;
  // Two paths that stand still would also be equal, so the path must be seen to change.
  EXPECT_NE(first[10], first[40]) << "it did move";
}

TEST_F(CameraRigTest, ARigOnTheCameraItselfIsIgnoredWithAWarning) {
  // Such a rig would read its pose from the very transform it writes to, and the nonzero gain
  // would add its tremble to that pose again each frame.
  auto& own = camera->object().AddComponent<CameraRig>();
  own.noise().amplitudeGain = 1;
  camera->transform().SetPosition({0, 1, 0});
  RunFrames(5);
  EXPECT_EQ(system->drivingRig(), nullptr);
  ExpectNear(cameraPosition(), {0, 1, 0}, "left where it is, no drift");
  EXPECT_TRUE(Log::CapturedContains(Log::Level::Warning, "must sit on its own object"));
  size_t warnings = 0;
  // Adds one for each entry that begins with these words; a match further into the text gives
  // another position and does not count.
  for (const Log::Entry& e : Log::Captured()) warnings += e.text.find("CameraRig on") == 0;
  EXPECT_EQ(warnings, 1u) << "warned once, not every frame";
}

TEST_F(CameraRigTest, ALevelFileAuthorsEveryField) {
  const char* text = R"({"objects": [
    {"id": "player", "name": "Player", "position": [0, 0, 3]},
    {"id": "cam", "name": "GameplayCam", "components": [{"type": "CameraRig", "fields": {
        "follow": "#player", "followOffset": [0, 4, -7], "offsetSpace": "Target",
        "lookAt": "#player", "fieldOfView": 55, "priority": 12, "blendInTime": 0.8,
        "noise": {"amplitudeGain": 0.3, "frequencyGain": 0.2, "profile": {
            "positionAmplitude": [0.1, 0.2, 0.3], "positionFrequency": [1, 2, 3],
            "rotationAmplitude": [4, 5, 6], "rotationFrequency": [7, 8, 9]}}}}]},
    {"id": "end", "name": "EndRunCam", "active": false, "position": [0, 9, 9],
     "components": [{"type": "CameraRig", "fields": {"priority": 12}}]}
  ]})";
  // Nearly all the numbers in the file differ, so a value read into the wrong field shows up
  // below.
  auto roots = SceneLoader(scene()).LoadSceneText(text, "rig.json");
  // The roots come back in file order, with the inactive one among them: 0 is the player, 1 the
  // gameplay rig, 2 the end rig.
  ASSERT_EQ(roots.size(), 3u);
  auto* rig = roots[1]->GetComponent<CameraRig>();
  ASSERT_NE(rig, nullptr);
  // The "#player" reference has become the transform of the object with that id.
  EXPECT_EQ(rig->follow(), &roots[0]->transform());
  EXPECT_EQ(rig->lookAt(), &roots[0]->transform());
  EXPECT_EQ(rig->followOffset(), glm::vec3(0, 4, -7));
  EXPECT_EQ(rig->offsetSpace(), RigOffsetSpace::Target);
  EXPECT_FLOAT_EQ(rig->fieldOfView(), 55);
  EXPECT_EQ(rig->priority(), 12);
  EXPECT_FLOAT_EQ(rig->blendInTime(), 0.8f);
  EXPECT_FLOAT_EQ(rig->noise().amplitudeGain, 0.3f);
  EXPECT_FLOAT_EQ(rig->noise().frequencyGain, 0.2f);
  EXPECT_EQ(rig->noise().profile.positionAmplitude, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(rig->noise().profile.positionFrequency, glm::vec3(1, 2, 3));
  EXPECT_EQ(rig->noise().profile.rotationAmplitude, glm::vec3(4, 5, 6));
  EXPECT_EQ(rig->noise().profile.rotationFrequency, glm::vec3(7, 8, 9));

  RunFrames(1);
  // Both rigs have priority 12, but the end rig's object is inactive and so takes no part in the
  // choice yet.
  EXPECT_EQ(system->drivingRig(), rig);
  // The finish: switching the end rig's object on hands it the camera at equal priority.
  roots[2]->SetActive(true);
  // One second, well past the end rig's default blend of half a second. The 0.8 in the file
  // belongs to the gameplay rig and plays no part here.
  RunFrames(60);
  EXPECT_EQ(system->drivingRig(), roots[2]->GetComponent<CameraRig>());
  ExpectNear(cameraPosition(), {0, 9, 9}, "the end rig's view");
}

TEST_F(CameraRigTest, ABadValueInALevelFileIsALoadErrorNamingIt) {
  const char* text = R"({"objects": [{"name": "Cam", "components": [{"type": "CameraRig",
      "fields": {"offsetSpace": "Sideways"}}]}]})";
  // Caught by hand because the message matters: it must name both the file and the field, so an
  // author can find the bad value.
  try {
    SceneLoader(scene()).LoadSceneText(text, "bad_rig.json");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("bad_rig.json"), std::string::npos) << what;
    EXPECT_NE(what.find("offsetSpace"), std::string::npos) << what;
  }
  std::vector<CameraRig*> rigs;
  // A failed load must not leave a half-read rig behind, as it could take over the camera with
  // default values.
  scene().componentIndex().Collect(rigs, true);
  EXPECT_TRUE(rigs.empty()) << "nothing of the file is left";
}

}  // namespace
