// The null renderer keeps what each frame would draw: mesh renderers batched by mesh and material
// look, labels, interface quads in drawing order under their masks, filled images' fills, and
// counts that follow renderers being switched off.
#include "platform/null/null_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/debug_shapes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Draws a line and a sphere each frame while debug shapes are on.
class DebugDrawer : public Component {
 public:
  // Adds a known number of lines per frame: one for the line plus three circles of 24 segments for
  // the sphere, 73 in all.
  void OnDrawDebug() override {
    DebugShapes::DrawLine({0, 0, 0}, {1, 0, 0});
    DebugShapes::DrawSphere({0, 0, 0}, 1);
  }
};

class NullRendererTest : public testing_support::EngineFixture {
 protected:
  NullRendererTest() {
    TypeRegistry::Get().RegisterComponent<DebugDrawer>("NullRendererTestDebugDrawer");
    // The engine owns the renderer, so this pointer is good only as long as the engine is.
    renderer = engine->GetSystem<NullRenderer>();
    // The pixel figures in the tests below rest on this size: the canvas scale, the view's right
    // edge and the on-screen radius of distant spheres all change with it.
    engine->SetScreenSize(1080, 1920);
  }

  // Width and height give the same ratio, 1080 / 540 and 1920 / 960, so the scale is two whichever
  // side the canvas matches.
  SceneObject& MakeCanvas(int sortingOrder = 0) {
    SceneObject& o = scene().CreateObject("Canvas");
    o.AddComponent<RectTransform>();
    auto& c = o.AddComponent<Canvas>();
    c.SetReferenceResolution({540, 960});  // two pixels per canvas unit on this screen
    c.SetSortingOrder(sortingOrder);
    return o;
  }
  // An element anchored at its parent's lower-left corner, `size` canvas units, at `at`.
  SceneObject& MakeElement(SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    SceneObject& o = scene().CreateObject("Element", &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on one point the size delta is the whole size, and the zero pivot makes
    // the anchored position the lower-left corner. An element at (100, 50) sized (100, 50) thus
    // covers pixels (200, 100) to (400, 200).
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return o;
  }
  Image& MakeImage(SceneObject& parent, glm::vec2 at, glm::vec2 size, Color color) {
    auto& image = MakeElement(parent, at, size).AddComponent<Image>();
    image.SetColor(color);
    return image;
  }

  NullRenderer* renderer = nullptr;
};

TEST_F(NullRendererTest, TheWiringGivesHeadlessEnginesTheNullRenderer) {
  ASSERT_NE(renderer, nullptr);
  RunFrames(2);
  EXPECT_EQ(renderer->stats().frames, 2);
  // Without a camera a frame still completes and is counted; the draw list just says there was
  // none.
  EXPECT_FALSE(renderer->drawList().hasCamera);
}

TEST_F(NullRendererTest, MeshesOfOneMeshAndMaterialLookShareABatch) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"color": [1, 0, 0]}]}}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"color": [0, 0, 1]}]}}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
    {"name": "D", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
    {"name": "Tiled", "components": [{"type": "MeshRenderer",
        "fields": {"materials": [{"mainTexture": "white", "mainTextureScale": [4, 4]}]}}]},
    {"name": "Off", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "Behind", "position": [0, 0, -12], "components": [{"type": "MeshRenderer"}]},
    {"name": "Edge", "position": [3.6, 0, 0], "components": [{"type": "MeshRenderer"}]}
  ]})";
  // The roots come back in the order of the JSON, which the indices below rely on: 1 is A and 3 is
  // C.
  auto roots = SceneLoader(scene()).LoadSceneText(kScene, "meshes.json");
  RunFrames(1);
  // Centred past the view's right edge (x = 3.25 at this distance), the cube still shows.
  EXPECT_EQ(renderer->stats().meshes, 6u) << "inactive and behind the camera: not drawn";
  // A, B and Edge share the cube batch although their colours differ, C and D share the spheres,
  // and Tiled stands alone because its texture and tiling are part of the look.
  EXPECT_EQ(renderer->stats().batches, 3u) << "cubes (colour per instance), spheres, tiled cube";
  const DrawList& list = renderer->drawList();
  ASSERT_TRUE(list.hasCamera);
  // Batches appear in the order their first member is met, so A's cubes lead, and the instances
  // inside keep scene order, which makes B the second. Its colour gave three numbers, and alpha
  // came out as 1.
  const auto& cubes = list.batches[0];
  EXPECT_EQ(cubes.mesh, "cube");
  ASSERT_EQ(cubes.instances.size(), 3u);
  EXPECT_EQ(cubes.instances[1].color, Color(0, 0, 1, 1));

  // Switched off and on again: the counts follow the next frame.
  roots[1]->GetComponent<MeshRenderer>()->SetEnabled(false);
  // One renderer is disabled and another's whole object deactivated, so both ways of switching off
  // are covered: 6 - 2 = 4. Only C returns afterwards, giving 5.
  roots[3]->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(renderer->stats().meshes, 4u);
  roots[3]->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(renderer->stats().meshes, 5u);
}

// A scrolling texture (a gate's) is a new batch look every frame: the list keeps only what the
// frame draws, so its size stays put however long the level runs.
TEST_F(NullRendererTest, BatchesAFrameNoLongerDrawsAreDropped) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Still", "components": [{"type": "MeshRenderer"}]},
    {"name": "Scrolling", "components": [{"type": "MeshRenderer",
        "fields": {"materials": [{"mainTexture": "white"}]}}]}
  ]})";
  auto roots = SceneLoader(scene()).LoadSceneText(kScene, "scrolling.json");
  // Taken by reference, so each change to the offset below reaches the renderer's own material
  // without setting it again.
  Material& scrolling = *roots[2]->GetComponent<MeshRenderer>()->materials().front();
  for (int frame = 0; frame < 300; ++frame) {
    // Each of the 300 frames has a different offset, from 0 to 2.99. If a batch were kept per
    // look, the list would end with hundreds of entries.
    scrolling.mainTextureOffset.y = 0.01f * static_cast<float>(frame);
    RunFrames(1);
  }
  const DrawList& list = renderer->drawList();
  // Both counts are checked because a list could report two batches in use while still holding
  // emptied ones in its vector.
  EXPECT_EQ(list.batchCount(), 2u);
  EXPECT_EQ(list.batches.size(), 2u) << "no empty batch is kept";
  EXPECT_EQ(list.batches[0].instances.size(), 1u) << "the still cube's batch lives on";
}

// A gate's tiling moves every frame: it stays one instance of one batch, and looks no longer
// drawn leave nothing behind, so a long session keeps as many batches as a frame draws.
TEST_F(NullRendererTest, BatchesFollowWhatTheFrameDrawsWhateverTheTilingDoes) {
  SceneObject& cam = scene().CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  // The gate is a cube and the ball a sphere, so they can never share a batch: the expected count
  // is two on every frame, with the gate first because it was created first.
  auto& gate = scene().CreateObject("Gate").AddComponent<MeshRenderer>();
  gate.material().mainTexture = "white";
  SceneObject& ball = scene().CreateObject("Ball");
  ball.AddComponent<MeshRenderer>().SetMesh(MeshRef("sphere"));
  for (int frame = 0; frame < 200; ++frame) {
    // Only the vertical offset moves. It arrives in the w of tilingOffset, and the exact
    // comparison below works because the same expression is computed again and the value passes
    // through unchanged.
    gate.material().mainTextureOffset = {0.0f, 0.01f * static_cast<float>(frame)};
    RunFrames(1);
    const DrawList& list = renderer->drawList();
    ASSERT_EQ(list.batches.size(), 2u) << frame;
    EXPECT_EQ(list.batches[0].instances.front().tilingOffset.w, 0.01f * static_cast<float>(frame));
  }
  // With the ball hidden only the gate's batch remains. Spare storage is held to an upper limit
  // rather than to zero, so the list may reuse memory without letting it pile up.
  ball.SetActive(false);
  RunFrames(2);
  const DrawList& list = renderer->drawList();
  EXPECT_EQ(list.batches.size(), 1u);
  EXPECT_LE(list.spareBatchCount(), 1u) << "storage kept only for what the last frame drew";
}

// The null renderer needs the atlas's layout (texture coordinates), never its pixels: a headless
// run does not pay for painting it.
TEST_F(NullRendererTest, FramesWithSpritesAndImagesLeaveTheAtlasUnpainted) {
  SceneObject& cam = scene().CreateObject("Camera");
  cam.AddComponent<Camera>();
  scene().CreateObject("Icon").AddComponent<SpriteRenderer>().SetSprite(SpriteRef("circle"));
  MakeImage(MakeCanvas(), {0, 0}, {10, 10}, Color(1, 1, 1, 1)).SetSprite(SpriteRef("panel"));
  RunFrames(2);
  ASSERT_EQ(renderer->stats().sprites, 1u);
  // A non-zero rectangle shows that the sprite really was looked up in the atlas layout; without
  // this, an unpainted atlas could merely mean that nothing had asked for it.
  EXPECT_NE(renderer->drawList().sprites[0].uvRect, glm::vec4(0.0f));
  EXPECT_FALSE(SpriteAtlas::Get().painted());
}

TEST_F(NullRendererTest, ASkinnedMeshShowsBlendShapeZeroAsAFillOfItsHeight) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Meter", "position": [0, 1, 0], "scale": [1, 2, 1], "components": [
      {"type": "SkinnedMeshRenderer", "fields": {"materials": [{"color": [1, 0.5, 0]}]}}]}
  ]})";
  auto roots = SceneLoader(scene()).LoadSceneText(kScene, "meter.json");
  auto* meter = roots[1]->GetComponent<SkinnedMeshRenderer>();
  // The dark colour is the lit one times 0.3 with alpha left at 1: (1, 0.5, 0) becomes (0.3, 0.15,
  // 0).
  const Color lit{1, 0.5f, 0, 1}, dark{0.3f, 0.15f, 0, 1};
  // The meter sits at y = 1 with a height of 2, so it spans 0 to 2 in world units and weight 40
  // puts the split at 2 × 0.4 = 0.8. At 0 and 100 one part would have no height, and it is left
  // out rather than drawn flat.
  const struct {
    float weight;
    std::vector<std::pair<Color, glm::vec2>> parts;  // colour, then world y of bottom and top
  } cases[] = {
      {0, {{dark, {0, 2}}}},
      {40, {{lit, {0, 0.8f}}, {dark, {0.8f, 2}}}},
      {100, {{lit, {0, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    meter->SetBlendShapeWeight(0, c.weight);
    RunFrames(1);
    const DrawList& list = renderer->drawList();
    // Lit and dark parts are instances of a single batch, since colour is held per instance and
    // does not split one.
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& parts = list.batches[0].instances;
    ASSERT_EQ(parts.size(), c.parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].color, c.parts[i].first);
      // The mesh runs from -0.5 to 0.5 in its own space, so sending those two heights through the
      // instance's matrix gives the world bottom and top of the part.
      const glm::vec4 bottom = parts[i].model * glm::vec4(0, -0.5f, 0, 1);
      const glm::vec4 top = parts[i].model * glm::vec4(0, 0.5f, 0, 1);
      EXPECT_NEAR(bottom.y, c.parts[i].second.x, 1e-5f);
      EXPECT_NEAR(top.y, c.parts[i].second.y, 1e-5f);
    }
  }
}

TEST_F(NullRendererTest, SpritesParticlesAndDebugShapesAreKeptWhileTheyShow) {
  SceneObject& cam = scene().CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  scene().CreateObject("Icon").AddComponent<SpriteRenderer>().SetSprite(SpriteRef("white"));
  auto& sparks = scene().CreateObject("Sparks").AddComponent<ParticleEffect>();
  // Set before Play so that the burst about to start uses the short duration.
  sparks.SetDuration(0.5f);
  sparks.Play();
  RunFrames(1);
  EXPECT_EQ(renderer->stats().sprites, 1u);
  // The whole burst is out after the first frame, so the count matches burstCount exactly instead
  // of growing over time.
  EXPECT_EQ(renderer->stats().particles, static_cast<size_t>(sparks.burstCount));
  const DrawList::Billboard& p = renderer->drawList().particles.front();
  // The camera has no rotation and looks along z, so a billboard facing it must have a right
  // vector with no z part.
  EXPECT_NEAR(glm::dot(p.right, glm::vec3(0, 0, 1)), 0, 1e-5f) << "particles face the camera";
  RunFrames(40);  // past the effect's half second: its particles live as long
  EXPECT_EQ(renderer->stats().particles, 0u);

  RunFrames(1);
  EXPECT_EQ(renderer->stats().lines, 0u) << "debug shapes are off";
  engine->SetDebugShapes(true);
  scene().CreateObject("Drawer").AddComponent<DebugDrawer>();
  RunFrames(2);
  EXPECT_EQ(renderer->stats().lines, 1u + 3 * 24) << "a line and a sphere's three circles";
}

TEST_F(NullRendererTest, FarMeshesAreDrawnWithCoarserMeshes) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera"}]},
    {"name": "Near", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
    {"name": "Middle", "position": [0, 0, 60], "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]},
    {"name": "Far", "position": [0, 0, 300], "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere"}}]}
  ]})";
  // The spheres have radius 0.5. On a screen 1920 pixels high, the 5-unit one measures about 0.5 /
  // 5 × 1.732 × 960 = 166 pixels, where 1.732 is 1 / tan 30° for a 60° view; 60 and 300 units give
  // about 14 and 3.
  SceneLoader(scene()).LoadSceneText(kScene, "detail.json");
  RunFrames(1);
  const DrawList& list = renderer->drawList();
  // Mesh and material are identical on all three, so it is the level of detail alone that splits
  // them. The batches follow scene order: near, middle, far.
  ASSERT_EQ(list.batchCount(), 3u);
  EXPECT_EQ(list.batches[0].detail, PrimitiveMesh::Detail::Full) << "166 px in radius at 5 units";
  EXPECT_EQ(list.batches[1].detail, PrimitiveMesh::Detail::Low) << "14 px at 60 units";
  EXPECT_EQ(list.batches[2].detail, PrimitiveMesh::Detail::Tiny) << "3 px at 300 units";
}

TEST_F(NullRendererTest, CullingMeasuresAMeshByItsWorldScale) {
  // Centred at x = 8, far past the view's right edge (x = 3.25 at this distance): only the cube
  // scaled six times (through its parent) reaches into the view.
  constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Holder", "position": [8, 0, 0], "scale": [6, 6, 6],
     "children": [{"name": "Big", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Small", "position": [8, 0, 0], "components": [{"type": "MeshRenderer"}]}
  ]})";
  // The big cube's corners lie 3 × √3, about 5.2, from its centre, so a sphere round it reaches
  // back to x = 2.8, inside the 3.25 edge. The small one's reach is about 0.87, to x = 7.1. Using
  // the local scale alone would drop both.
  SceneLoader(scene()).LoadSceneText(kScene, "scaled.json");
  RunFrames(1);
  EXPECT_EQ(renderer->stats().meshes, 1u);
}

TEST_F(NullRendererTest, AWorldCanvasDrawsBeforeScreenCanvasesWhateverItsOrder) {
  SceneObject& screen = MakeCanvas(0);
  SceneObject& world = MakeCanvas(10);
  // The world canvas has the higher sorting order and was created second, and either would put it
  // last. Coming first therefore shows that the render mode is compared before both.
  world.GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
  MakeImage(screen, {0, 0}, {10, 10}, Color(1, 0, 0, 1));
  MakeImage(world, {0, 0}, {10, 10}, Color(0, 0, 1, 1));
  RunFrames(1);
  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.interface.size(), 2u);
  EXPECT_TRUE(list.interface[0].world) << "in the scene, under the screen's interface";
  EXPECT_EQ(list.interface[0].colors[0], Color(0, 0, 1, 1));
  EXPECT_FALSE(list.interface[1].world);
}

TEST_F(NullRendererTest, InterfaceQuadsArePixelsDrawnByCanvasOrderThenHierarchy) {
  SceneObject& top = MakeCanvas(5);  // made first, drawn last
  SceneObject& bottom = MakeCanvas(0);
  MakeImage(top, {0, 0}, {10, 10}, Color(1, 0, 0, 1));
  // Created before its blue sibling and therefore drawn beneath it. Its offset and unequal sides
  // make sure that swapped axes or a missing scale would show in the corner check.
  Image& first = MakeImage(bottom, {100, 50}, {100, 50}, Color(0, 1, 0, 1));
  MakeImage(bottom, {0, 0}, {10, 10}, Color(0, 0, 1, 1));
  first.SetType(ImageType::Simple);
  RunFrames(1);

  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.interface.size(), 3u);
  EXPECT_EQ(list.interface[0].colors[0], Color(0, 1, 0, 1));
  EXPECT_EQ(list.interface[1].colors[0], Color(0, 0, 1, 1)) << "later sibling on top";
  EXPECT_EQ(list.interface[2].colors[0], Color(1, 0, 0, 1)) << "higher sorting order on top";
  // Canvas units from the lower-left corner, two pixels each.
  const auto& c = list.interface[0].corners;
  // Corner 0 is the lower left, (100, 50) × 2, and corner 2 the upper right, (100 + 100, 50 + 50)
  // × 2.
  EXPECT_EQ(glm::vec2(c[0]), glm::vec2(200, 100));
  EXPECT_EQ(glm::vec2(c[2]), glm::vec2(400, 200));
  EXPECT_EQ(renderer->stats().interface, 3u);
}

TEST_F(NullRendererTest, AClearImageDrawsNothingYetStillTakesHits) {
  SceneObject& canvas = MakeCanvas();
  Image& clear = MakeImage(canvas, {0, 0}, {100, 100}, Color(0, 0, 0, 0));  // a tap-anywhere area
  // Nearly clear but not quite: the renderer skips an image at alpha zero and has no wider
  // threshold that would swallow faint ones.
  MakeImage(canvas, {0, 0}, {10, 10}, Color(0, 0, 0, 0.01f));
  RunFrames(1);

  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.interface.size(), 1u) << "only the faint one is drawn";
  EXPECT_FLOAT_EQ(list.interface[0].colors[0].a, 0.01f);
  // Pixel (100, 100) is canvas unit (50, 50), inside the clear image but well outside the faint
  // one, which ends at pixel 20. The hit can therefore come only from the image that was not
  // drawn.
  EXPECT_EQ(InterfaceRaycaster::Raycast(scene(), {100, 100}), &clear);
}

TEST_F(NullRendererTest, MasksGiveTheirChildrenAScissorAndNestedMasksOverlap) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& outer = MakeElement(canvas, {10, 10}, {100, 100});
  outer.AddComponent<RectMask>();
  // Gives the outer mask a quad of its own, so that its lack of a scissor can be checked. The
  // inner mask has no image and adds no quad, which leaves three in all.
  outer.AddComponent<Image>();
  SceneObject& inner = MakeElement(outer, {50, 50}, {100, 100});  // half outside the outer mask
  inner.AddComponent<RectMask>();
  MakeImage(inner, {0, 0}, {300, 300}, Color::white());
  // Drawn after the masked image, so it shows that a scissor ends with the mask's children and
  // does not carry over to the next sibling.
  MakeImage(canvas, {0, 0}, {5, 5}, Color::white());  // beside the masks
  RunFrames(1);

  const DrawList& list = renderer->drawList();
  ASSERT_EQ(list.interface.size(), 3u);
  EXPECT_EQ(list.interface[0].scissor, -1) << "a mask clips its children, not itself";
  // A scissor is an index into the list's scissors, with -1 for none. This assertion must come
  // before the lookup, because -1 cast to size_t would index far out of range.
  ASSERT_GE(list.interface[1].scissor, 0);
  // The rectangle is x, y, width, height. The masks overlap from 120 to 220 on both axes, so the
  // size is 220 - 120 = 100; the child's 300 units play no part.
  EXPECT_EQ(list.scissors[static_cast<size_t>(list.interface[1].scissor)],
            glm::ivec4(120, 120, 100, 100))
      << "inner mask (120–320 px) cut to the outer one (20–220 px)";
  EXPECT_EQ(list.interface[2].scissor, -1);
}

TEST_F(NullRendererTest, FilledImagesCarryTheirMethodAndOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    glm::vec2 uv;
    bool shown;
  };
  // Each uv is a point in the image with v pointing up. The cases come in pairs around a fill's
  // edge: half filled from the left shows u = 0.25, while the same amount from the right, origin
  // 1, hides it. A quarter turn clockwise from the top covers just the upper-right quadrant.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, {0.25f, 0.5f}, true},
      {FillMethod::Horizontal, 1, 0.5f, {0.25f, 0.5f}, false},
      {FillMethod::Vertical, 1, 0.5f, {0.5f, 0.75f}, true},
      {FillMethod::Vertical, 1, 0.5f, {0.5f, 0.25f}, false},
      {FillMethod::Radial360, 2, 0.25f, {0.75f, 0.75f}, true},  // from the top, clockwise
      {FillMethod::Radial360, 2, 0.25f, {0.25f, 0.75f}, false},
      {FillMethod::Radial180, 1, 0.5f, {0.5f, 0.9f}, true},  // from the left edge, upper half
      {FillMethod::Radial180, 1, 0.5f, {0.5f, 0.1f}, false},
      {FillMethod::Radial90, 2, 0.5f, {0.9f, 0.1f}, true},  // from the top-right corner, down first
      {FillMethod::Radial90, 2, 0.5f, {0.1f, 0.9f}, false},
  };
  SceneObject& canvas = MakeCanvas();
  // All images lie on the same spot, which does no harm: each still yields its own quad, and
  // siblings keep their order, so quad i belongs to case i.
  for (const Case& c : cases) {
    Image& image = MakeImage(canvas, {0, 0}, {10, 10}, Color::white());
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
  }
  RunFrames(1);
  const DrawList& list = renderer->drawList();
  // Stops the test if any quad is missing or extra, since the loop below would otherwise read past
  // the end or pair quads with the wrong cases.
  ASSERT_EQ(list.interface.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(list.interface[i].fill.Shows(cases[i].uv), cases[i].shown)
        << "case " << i << " at " << cases[i].uv.x << ", " << cases[i].uv.y;
  }
}

TEST_F(NullRendererTest, LabelsAreSizedInPixelsAndKeepTheirCornerColours) {
  SceneObject& canvas = MakeCanvas();
  auto& label = MakeElement(canvas, {0, 0}, {200, 50}).AddComponent<TextLabel>();
  label.SetText("关卡 12");
  label.SetFontSize(30);
  label.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  label.SetEnableGradient(true);
  // The gradient runs upper-left, upper-right, lower-left, lower-right. Different colours at the
  // first and last places make a mix-up of corners visible in the checks at the end.
  label.SetGradient({Color(1, 0, 0, 1), Color::white(), Color::white(), Color(0, 0, 1, 1)});
  MakeElement(canvas, {0, 0}, {10, 10}).AddComponent<TextLabel>();  // empty: nothing to draw
  SceneObject& group = MakeElement(canvas, {0, 0}, {200, 50});
  // Text size follows the accumulated scale, not just the canvas: 30 units × 2 pixels × 0.5 gives
  // 30 pixels.
  group.transform().SetLocalScale({0.5f, 0.5f, 1});
  auto& small = MakeElement(group, {0, 0}, {200, 50}).AddComponent<TextLabel>();
  small.SetText("等级 1");
  small.SetFontSize(30);
  // It has no canvas above it, so its text is listed among the world labels and makes no interface
  // quad.
  SceneObject& world = scene().CreateObject("Floating");
  world.AddComponent<TextLabel>().SetText("+5");
  RunFrames(1);

  const DrawList& list = renderer->drawList();
  // Interface and world labels share this one list, and quads and world labels refer to their text
  // by index. The empty label leaves neither a label nor a quad, hence three labels and two quads.
  ASSERT_EQ(list.labels.size(), 3u);
  EXPECT_EQ(renderer->stats().labels, 3u);
  ASSERT_EQ(list.worldLabels.size(), 1u);
  EXPECT_EQ(list.labels[static_cast<size_t>(list.worldLabels[0].label)].text, "+5");
  ASSERT_EQ(list.interface.size(), 2u);
  const DrawList::Label& halved = list.labels[static_cast<size_t>(list.interface[1].label)];
  EXPECT_EQ(halved.text, "等级 1");
  EXPECT_EQ(halved.pixelSize, 30) << "under a parent at half scale the text halves with its box";
  const DrawList::UiQuad& q = list.interface[0];
  const DrawList::Label& drawn = list.labels[static_cast<size_t>(q.label)];
  EXPECT_EQ(drawn.text, "关卡 12");
  EXPECT_EQ(drawn.pixelSize, 60) << "30 canvas units at two pixels each";
  // Quad corners go round from the lower left, so the gradient's first colour lands at index 3 and
  // its last at index 1. Red (1, 0, 0) times the grey 0.5 gives (0.5, 0, 0), with alpha 1 × 1.
  EXPECT_EQ(q.colors[3], Color(0.5f, 0, 0, 1)) << "upper-left: gradient times colour";
  EXPECT_EQ(q.colors[1], Color(0, 0, 0.5f, 1)) << "lower-right";
}

}  // namespace
