// Render data components: renderers own their materials (copies get their own), particle effects
// stop by themselves in game time, debug shapes record only while shown, types register by name.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/debug_shapes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using RenderTest = testing_support::EngineFixture;

// Separates equal values from shared objects: the copy's material must compare equal to the
// original's yet live at another address, and a change to one must not reach the other.
TEST_F(RenderTest, ACopiedRendererHasItsOwnMaterials) {
  // Called before the components are made, here and in the other tests that load or name them. It
  // runs in several tests, so it has to tolerate being repeated.
  RegisterRenderTypes();
  SceneObject& o = scene().CreateObject("Block");
  auto& r = o.AddComponent<MeshRenderer>();
  r.SetMesh(MeshRef{"sphere"});
  r.SetMaterials({Material{Color::red(), "stripes", {2, 3}, {0, 0}}, Material{}});

  SceneObject& copy = scene().Instantiate(o);
  auto* rc = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->mesh().name, "sphere");
  // Fatal, since the lines below index the list.
  ASSERT_EQ(rc->materialCount(), 2u);
  EXPECT_EQ(*rc->materials()[0], *r.materials()[0]);
  EXPECT_NE(rc->materials()[0].get(), r.materials()[0].get());

  // material() gives the first of the list, the red one here. Were the materials shared, this
  // write would turn the original blue.
  rc->material().color = Color::blue();
  EXPECT_EQ(r.material().color, Color::red()) << "the original keeps its colour";
}

TEST_F(RenderTest, MaterialsOutliveTheirRenderer) {
  SceneObject& o = scene().CreateObject("Player");
  auto& r = o.AddComponent<MeshRenderer>();
  Material& made = r.material();  // the first access makes one
  EXPECT_EQ(r.materialCount(), 1u);
  EXPECT_EQ(made.color, Color::white());
  // Taken before the object is destroyed: this pointer shares ownership and is what keeps the
  // material alive afterwards.
  Renderer::MaterialPtr kept = r.materials().front();
  scene().DestroyImmediate(o);
  // Lets the engine run a frame without the renderer before the material is written to.
  RunFrames(1);
  kept->color = Color::green();  // still a live material
  EXPECT_EQ(kept->color, Color::green());
}

TEST_F(RenderTest, ParticleEffectPlaysForItsDurationOfGameTime) {
  auto& fx = scene().CreateObject("Sparks").AddComponent<ParticleEffect>();
  fx.SetDuration(0.5f);
  EXPECT_FALSE(fx.isPlaying());
  fx.Play();
  EXPECT_TRUE(fx.isPlaying());
  // The counts fit a step of 1/60 second: 29 frames make about 0.483 s, and the thirtieth reaches
  // 0.5.
  RunFrames(29);
  EXPECT_TRUE(fx.isPlaying()) << "29 frames are under half a second";
  RunFrames(1);
  EXPECT_FALSE(fx.isPlaying()) << "stops by itself after its duration";

  fx.Play();
  // Set after Play, so the effect is already running when game time stops. 120 frames would
  // otherwise be four times its duration.
  engine->SetTimeScale(0);
  RunFrames(120);
  EXPECT_TRUE(fx.isPlaying()) << "a paused game holds the effect";
  // Restored so that the looping check below runs with game time moving again.
  engine->SetTimeScale(1);
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());

  fx.SetLoop(true);
  fx.Play();
  // About two seconds, or four durations: an effect that ignored the loop flag would have ended
  // long before.
  RunFrames(120);
  EXPECT_TRUE(fx.isPlaying()) << "a looping effect plays until stopped";
}

TEST_F(RenderTest, DebugShapesRecordOnlyWhileShown) {
  // The shape lists are static and outlive each test's engine, so leftovers have to go before
  // anything is counted.
  DebugShapes::Clear();
  DebugShapes::DrawLine({0, 0, 0}, {1, 0, 0});
  DebugShapes::DrawSphere({0, 0, 0}, 1);
  // Nothing has switched the shapes on yet in this test, so both draws must be dropped rather than
  // held for later.
  EXPECT_TRUE(DebugShapes::lines().empty());
  EXPECT_TRUE(DebugShapes::spheres().empty());

  engine->SetDebugShapes(true);
  DebugShapes::DrawLine({0, 0, 0}, {1, 0, 0}, Color::red());
  DebugShapes::DrawRay({1, 1, 1}, {0, 2, 0}, Color::green());
  DebugShapes::DrawSphere({0, 3, 0}, 0.5f, Color::blue());
  // Rays are stored as lines, in drawing order, so index 1 is the ray. It runs from (1, 1, 1)
  // along (0, 2, 0), which puts its end at (1, 3, 1).
  ASSERT_EQ(DebugShapes::lines().size(), 2u);
  EXPECT_EQ(DebugShapes::lines()[1].from, glm::vec3(1, 1, 1));
  EXPECT_EQ(DebugShapes::lines()[1].to, glm::vec3(1, 3, 1)) << "a ray ends at origin + direction";
  EXPECT_EQ(DebugShapes::lines()[1].color, Color::green());
  ASSERT_EQ(DebugShapes::spheres().size(), 1u);
  EXPECT_FLOAT_EQ(DebugShapes::spheres()[0].radius, 0.5f);

  DebugShapes::Clear();
  EXPECT_TRUE(DebugShapes::lines().empty());
  EXPECT_TRUE(DebugShapes::spheres().empty());
}

// Draws one line a frame, as a debug-drawing component does.
class LineEveryFrame : public Component {
 public:
  // Adds no condition of its own: whether the line is recorded is left to DebugShapes.
  void OnDrawDebug() override { DebugShapes::DrawLine({0, 0, 0}, {0, 1, 0}); }
};

TEST_F(RenderTest, DebugShapesNobodyClearsHoldOnlyTheLatestFrame) {
  // With no drawer attached (headless), shapes must not pile up frame after frame.
  DebugShapes::Clear();
  engine->SetDebugShapes(true);
  scene().CreateObject("Drawer").AddComponent<LineEveryFrame>();
  // A hundred frames draw a hundred lines and nothing here clears them, so a count of 1 means that
  // each frame's recording replaced the one before.
  RunFrames(100);
  EXPECT_EQ(DebugShapes::lines().size(), 1u);
  // No frame runs between these draws and the last one above, so the spheres join that frame's
  // line instead of replacing it.
  DebugShapes::DrawSphere({0, 0, 0}, 1);
  DebugShapes::DrawSphere({0, 0, 0}, 2);
  EXPECT_EQ(DebugShapes::spheres().size(), 2u) << "shapes of one frame are all kept";
  EXPECT_EQ(DebugShapes::lines().size(), 1u);
  // Leaves the static lists empty for whichever test runs next.
  DebugShapes::Clear();
}

TEST_F(RenderTest, ALevelFileAuthorsCamerasRenderersAndEffects) {
  RegisterRenderTypes();
  // Fields that are not written keep their defaults, and colours come in two forms: an array of
  // components from 0 to 1, or a hex string.
  const char* text = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "fields": {
        "fieldOfView": 50, "nearClipPlane": 0.1, "isMainCamera": true}}]},
    {"name": "Gate", "components": [{"type": "MeshRenderer", "fields": {
        "mesh": "quad",
        "materials": [{"color": [0, 1, 0, 0.5], "mainTexture": "arrows",
                       "mainTextureScale": [1, 4]}, {}]}}]},
    {"name": "Confetti", "components": [{"type": "ParticleEffect", "fields": {
        "duration": 2, "playOnAwake": true, "startColor": "#FFFF00"}}]}
  ]})";
  auto roots = SceneLoader(scene()).LoadSceneText(text, "render.json");
  // Roots come back in file order, which the indices below rely on.
  ASSERT_EQ(roots.size(), 3u);
  // Found through the scene rather than through the roots, which also shows that the authored
  // isMainCamera field leaves the camera usable as the main one.
  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(&cam->object(), roots[0]);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 50);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.1f);

  auto* gate = roots[1]->GetComponent<MeshRenderer>();
  EXPECT_EQ(gate->mesh().name, "quad");
  ASSERT_EQ(gate->materialCount(), 2u);
  EXPECT_EQ(gate->materials()[0]->color, Color(0, 1, 0, 0.5f));
  EXPECT_EQ(gate->materials()[0]->mainTexture, "arrows");
  EXPECT_EQ(gate->materials()[0]->mainTextureScale, glm::vec2(1, 4));
  EXPECT_EQ(*gate->materials()[1], Material{}) << "an empty record is a default material";

  auto* fx = roots[2]->GetComponent<ParticleEffect>();
  // No frame has run since loading, so playOnAwake must take effect while the level is being
  // built.
  EXPECT_TRUE(fx->isPlaying()) << "plays from creation";
  // The hex string names only red, green and blue; alpha comes out as 1.
  EXPECT_EQ(fx->startColor(), Color(1, 1, 0, 1));
}

TEST_F(RenderTest, TypesAreRegisteredByName) {
  RegisterRenderTypes();
  SceneObject& o = scene().CreateObject("o");
  for (const char* name : {"Camera", "MeshRenderer", "SpriteRenderer", "ParticleEffect"}) {
    Component* c = o.AddComponentByName(name);
    ASSERT_NE(c, nullptr) << name;
    // The registered name must survive the round trip: a component made from a name reports the
    // same one.
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace

namespace {
// Test-only components, registered like every game type before any is made.
[[maybe_unused]] const bool kLocalTypesRegistered = [] {
  // Runs while the program's globals are initialised, before the tests start. Only this side
  // effect matters; the flag is there to carry the initialiser. The class is visible here because
  // all unnamed namespaces of one source file are the same namespace.
  platform::TypeRegistry& r = platform::TypeRegistry::Get();
  r.RegisterComponent<LineEveryFrame>("RenderComponentsTestLineEveryFrame");
  return true;
}();
}  // namespace
