// The GL renderer's frames, read back from the GPU: the render test scene (a red cube on the
// left, blue Chinese text on the right) sampled at chosen points rather than against a golden
// image; masks and fills in pixels; labels rasterised once; meshes instanced; PNGs written whole.
#include "platform/gl/gl_renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gl_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/gl/font_locator.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "support/scratch_dir.h"

using namespace platform;
using testing_support::Rgb;

namespace {

// The limits leave room for shading: a red face may be as dark as 81, as long as green and blue
// stay under 40.
bool RedDominant(const uint8_t* p) { return p[0] > 80 && p[1] < 40 && p[2] < 40; }
// Text edges are blended with what lies behind them, so blue must lead the other channels by a
// margin and they need not be near zero.
bool BlueDominant(const uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 80 && p[2] > p[1] + 50; }
// Allows three steps of 255 a channel for rounding on the GPU, so 51 matches 48 to 54.
bool Near(const uint8_t* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
}

class GlRendererTest : public testing_support::GlFixture {
 protected:
  // The default argument lets TEST_F build this fixture without arguments, while GlesRendererTest
  // passes true.
  explicit GlRendererTest(bool gles = false) : GlFixture(gles) {}

  SceneObject& MakeCanvas() {
    SceneObject& o = scene().CreateObject("Canvas");
    o.AddComponent<RectTransform>();
    // One canvas unit per pixel on the 540 × 960 window.
    o.AddComponent<Canvas>().SetReferenceResolution({540, 960});
    return o;
  }
  // Both anchors and the pivot sit at the lower-left corner, so `at` is the element's own
  // lower-left corner measured from its parent's, and the size delta is its full size. With
  // MakeCanvas's scale, the numbers in the tests are therefore screen pixels.
  SceneObject& MakeElement(SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    SceneObject& o = scene().CreateObject("Element", &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return o;
  }
  // The render test scene: a red cube on the left, blue text on the right, grey elsewhere.
  void ExpectRenderTestScene() {
    LoadScene("scenes/render_test.json");
    RunFrames(1);
    const Screenshot shot = DrawFrame();
    // The pixel positions below are written for this size, so another size ends the check here.
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);

    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const SceneObject* cube = scene().Find("Red Cube");
    ASSERT_NE(cube, nullptr);
    // The projected point counts from the lower left, as At expects, so it can be used without a
    // flip.
    const glm::vec3 c = camera->WorldToScreenPoint(cube->transform().position());
    ASSERT_LT(c.x, 540 / 2.0f) << "the cube sits on the left";
    const uint8_t* centre = At(shot, static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_TRUE(RedDominant(centre)) << "cube centre " << Rgb(centre);

    // The label's rectangle (from the null renderer's copy of the frame) holds blue text.
    const DrawList& list = null->drawList();
    // The label must be the sole interface item, or index 0 below might be something else.
    ASSERT_EQ(list.interface.size(), 1u);
    const auto& corners = list.interface[0].corners;
    int blue = 0;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
      for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
        blue += BlueDominant(At(shot, x, y)) ? 1 : 0;
      }
    }
    EXPECT_GT(blue, 500) << "blue text pixels in the label";
    EXPECT_GT(corners[0].x, 540 / 2.0f) << "the label sits on the right";

    // Elsewhere: the camera's grey background, no red on the right, no blue on the left.
    for (auto [x, y] : {std::pair{5, 5}, {534, 954}, {270, 900}, {270, 60}}) {
      EXPECT_TRUE(Near(At(shot, x, y), 51, 51, 51)) << x << ", " << y << " " << Rgb(At(shot, x, y));
    }
    int misplaced = 0;
    for (int y = 0; y < 960; y += 4) {
      for (int x = 0; x < 540; x += 4) {
        const uint8_t* p = At(shot, x, y);
        // Red is counted from x = 300 and not from the middle, so a cube edge reaching slightly
        // past 270 is no failure. Stepping by 4 still samples 135 × 240 points.
        misplaced += (x < 270 && BlueDominant(p)) || (x > 300 && RedDominant(p)) ? 1 : 0;
      }
    }
    EXPECT_EQ(misplaced, 0);
  }

  // The pixel at (x, y) from the lower-left corner, as the game counts screen pixels.
  static const uint8_t* At(const Screenshot& s, int x, int y) {
    // The screenshot stores its top row first, so y = 0 maps to row 959 of a 960-pixel frame.
    return s.At(x, s.height() - 1 - y);
  }
};

TEST_F(GlRendererTest, ParticlesOnACanvasDrawInItsUnitsOverTheInterface) {
  SceneObject& canvas = MakeCanvas();
  // A full-screen backdrop with blue at about 128. RedDominant wants blue under 40, so the
  // particle passes only if it is drawn over this.
  MakeElement(canvas, {0, 0}, {540, 960}).AddComponent<Image>().SetColor({0, 0, 0.5f, 1});
  SceneObject& at = MakeElement(canvas, {270, 480}, {10, 10});
  auto& fx = at.AddComponent<ParticleEffect>();
  // One particle with no spread or gravity, and equal ends for speed, lifetime and size, leaves
  // nothing to chance, so its place can be worked out.
  fx.burstCount = 1;
  fx.startSpeed = {100, 100};  // canvas units a second, straight up
  fx.spread = 0;
  fx.gravity = 0;
  fx.lifetime = {5, 5};
  fx.startSize = fx.endSize = 20;
  fx.sprite = "white";
  fx.SetStartColor({1, 0, 0, 1});
  fx.Play();
  RunFrames(59);
  const Screenshot shot = DrawFrame();  // a second in: 100 units above its start
  // The element's centre is (275, 485), and 60 frames at 100 units a second add 100 to y. The
  // particle is 20 wide, so the sample has about 10 pixels of slack.
  EXPECT_TRUE(RedDominant(At(shot, 275, 585))) << Rgb(At(shot, 275, 585));
  EXPECT_FALSE(RedDominant(At(shot, 275, 485))) << "it left its start " << Rgb(At(shot, 275, 485));
}

// A camera above a grey ground, looking down the +z track as the game's does.
class GlLookTest : public GlRendererTest {
 protected:
  Camera& MakeWorld(bool atmosphere) {
    SceneObject& cam = scene().CreateObject("Camera");
    cam.transform().SetPosition({0, 4, -6});
    cam.transform().SetEulerAngles({20, 0, 0});
    Camera& c = cam.AddComponent<Camera>();
    c.SetBackgroundColor({0.3f, 0.5f, 0.9f, 1});
    c.SetAtmosphere(atmosphere);
    // One unit thick and centred at y = -0.5, so its upper face is at y = 0. That is the ground
    // height the tests use for their sample points.
    Cube({0, -0.5f, 100}, {40, 1, 240}, {0.6f, 0.6f, 0.6f, 1});
    return c;
  }
  SceneObject& Cube(glm::vec3 at, glm::vec3 scale, Color color) {
    SceneObject& o = scene().CreateObject("Cube");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(MeshRef{"cube"});
    r.SetMaterials({Material{color, "", {1, 1}, {0, 0}}});
    return o;
  }
  // Projects with the main camera as it stands now, so the camera must not have moved since the
  // shot was drawn. It does not check whether something nearer covers the point.
  const uint8_t* Sample(const Screenshot& shot, glm::vec3 world) {
    const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world);
    return At(shot, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static int Sum(const uint8_t* p) { return p[0] + p[1] + p[2]; }
};

TEST_F(GlLookTest, AShadowDarkensTheGroundUnderACubeAndNowhereElse) {
  MakeWorld(false);
  SceneObject& cube = Cube({0, 0.5f, 2}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
  auto& shadow = cube.AddComponent<BlobShadow>();
  shadow.radius = 1.1f;
  // The cube reaches x = 0.5 and the blob has radius 1.1, so 0.75 is ground that the cube leaves
  // bare but the shadow covers.
  const glm::vec3 beside{0.75f, 0, 2}, clear{4, 0, 2};  // in the blob, and well away from it
  // The two frames differ in the shadow alone, so a change at a sample point can have no other
  // cause.
  shadow.SetEnabled(false);
  const Screenshot without = DrawFrame();
  shadow.SetEnabled(true);
  const Screenshot with = DrawFrame();
  EXPECT_LT(Sum(Sample(with, beside)), Sum(Sample(without, beside)) - 40)
      << Rgb(Sample(with, beside)) << " against " << Rgb(Sample(without, beside));
  EXPECT_EQ(Sum(Sample(with, clear)), Sum(Sample(without, clear))) << "the ground away from it";
  // Lifted off the ground, the shadow is gone.
  cube.transform().SetPosition({0, 4, 2});
  const Screenshot lifted = DrawFrame();
  // The cube has moved since that first frame, but the comparison still holds because the sample
  // is of the ground.
  EXPECT_EQ(Sum(Sample(lifted, beside)), Sum(Sample(without, beside)));
}

TEST_F(GlLookTest, FogBlendsAFarObjectIntoTheSkyAndTheSkyDeepensOverhead) {
  Camera& cam = MakeWorld(true);
  // The far objects stand at z = 400, so the clip plane must lie beyond them or there would be
  // nothing to fog.
  cam.SetFarClipPlane(1000);
  Cube({-2, 1, 4}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
  Cube({0, 20, 400}, {40, 40, 2}, {0.9f, 0.1f, 0.1f, 1});  // far beyond the fog's end
  const Screenshot shot = DrawFrame();
  // The cube is 2 deep around z = 4, so z = 3 is the face towards the camera. The far cube is
  // sampled at 399 for the same reason.
  const uint8_t* near = Sample(shot, {-2, 1, 3});
  EXPECT_TRUE(RedDominant(near)) << "the near cube keeps its colour " << Rgb(near);
  const DrawList::Look& look = null->drawList().look;
  const uint8_t* far = Sample(shot, {0, 20, 399});
  // Turns a 0 to 1 colour value into the nearest byte: 0.9 gives 229.5 + 0.5, so 230.
  const auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  // The expected colour comes from the frame's own look, so the test holds no fixed horizon colour
  // that would need updating with it.
  EXPECT_LE(std::abs(far[0] - channel(look.skyHorizon.r)), 6) << Rgb(far);
  EXPECT_LE(std::abs(far[1] - channel(look.skyHorizon.g)), 6) << Rgb(far);
  EXPECT_LE(std::abs(far[2] - channel(look.skyHorizon.b)), 6) << Rgb(far);
  // The sky: its top row is the deeper colour overhead, far from the horizon's.
  const uint8_t* top = At(shot, 270, 958);
  EXPECT_LE(std::abs(top[0] - channel(look.skyTop.r)), 12) << Rgb(top);
  EXPECT_LE(std::abs(top[1] - channel(look.skyTop.g)), 12) << Rgb(top);
  EXPECT_LT(Sum(top), Sum(far) - 60);
  // The world's quads take the same fog: a far sprite fades into the horizon, a near one keeps
  // its colour.
  auto sprite = [&](glm::vec3 at, float size) {
    SceneObject& o = scene().CreateObject("Sprite");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(glm::vec3(size));
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(SpriteRef("white"));
    r.SetColor({0.9f, 0.1f, 0.1f, 1});
  };
  // The far cube spans x from -20 to 20, so at x = -40 this quad is seen against the sky and not
  // against the cube.
  sprite({-40, 20, 400}, 8);
  sprite({2, 1, 4}, 1.5f);
  const Screenshot quads = DrawFrame();
  const uint8_t* farQuad = Sample(quads, {-40, 20, 400});
  EXPECT_LE(std::abs(farQuad[0] - channel(look.skyHorizon.r)), 6) << Rgb(farQuad);
  EXPECT_LE(std::abs(farQuad[1] - channel(look.skyHorizon.g)), 6) << Rgb(farQuad);
  EXPECT_LE(std::abs(farQuad[2] - channel(look.skyHorizon.b)), 6) << Rgb(farQuad);
  EXPECT_TRUE(RedDominant(Sample(quads, {2, 1, 4}))) << Rgb(Sample(quads, {2, 1, 4}));

  // Without the atmosphere the far cube stays red.
  cam.SetAtmosphere(false);
  const Screenshot clear = DrawFrame();
  // Shows that the earlier match with the horizon came from the fog, and that the cube was really
  // in view at this point.
  EXPECT_TRUE(RedDominant(Sample(clear, {0, 20, 399}))) << Rgb(Sample(clear, {0, 20, 399}));
}

// The same shaders on an OpenGL ES 3.0 context, with the ES version line.
class GlesRendererTest : public GlRendererTest {
 protected:
  GlesRendererTest() : GlRendererTest(true) {}
};

TEST_F(GlRendererTest, TheRenderTestSceneShowsARedCubeLeftAndBlueTextRight) {
  ExpectRenderTestScene();
}

TEST_F(GlesRendererTest, TheShadersWorkOnOpenGlEsToo) {
  // Without this check the scene could pass on a desktop context and prove nothing about ES.
  ASSERT_TRUE(window->isGles());
  EXPECT_NE(GlShader::VersionPrefix().find("300 es"), std::string::npos);
  ExpectRenderTestScene();
}

TEST_F(GlRendererTest, MasksClipTheirChildrenAndFilledImagesHideTheRest) {
  SceneObject& canvas = MakeCanvas();
  SceneObject& mask = MakeElement(canvas, {50, 50}, {100, 100});
  mask.AddComponent<RectMask>();
  // The offset of -50 cancels the mask's own position, so the child covers (0, 0) to (300, 300) on
  // the canvas. Both (20, 20) and (200, 200) lie inside the child but outside the mask's 50 to
  // 150.
  MakeElement(mask, {-50, -50}, {300, 300}).AddComponent<Image>().SetColor(Color(0, 1, 0, 1));
  auto& bar = MakeElement(canvas, {300, 500}, {200, 40}).AddComponent<Image>();
  bar.SetColor(Color(1, 0, 0, 1));
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillAmount(0.5f);
  const Screenshot shot = DrawFrame();

  EXPECT_TRUE(Near(At(shot, 100, 100), 0, 255, 0)) << "inside the mask " << Rgb(At(shot, 100, 100));
  EXPECT_TRUE(Near(At(shot, 20, 20), 0, 0, 0)) << "the child outside its mask is cut";
  EXPECT_TRUE(Near(At(shot, 200, 200), 0, 0, 0)) << Rgb(At(shot, 200, 200));
  // Half of the 200-wide bar is x from 300 to 400, so 330 is filled and 470 is not.
  EXPECT_TRUE(Near(At(shot, 330, 520), 255, 0, 0)) << "filled half " << Rgb(At(shot, 330, 520));
  EXPECT_TRUE(Near(At(shot, 470, 520), 0, 0, 0)) << "hidden half " << Rgb(At(shot, 470, 520));
}

TEST_F(GlRendererTest, LabelsAreRasterisedOnlyWhenTheirTextChanges) {
  SceneObject& canvas = MakeCanvas();
  auto& label = MakeElement(canvas, {100, 100}, {300, 80}).AddComponent<TextLabel>();
  label.SetText("年份 5");
  for (int i = 0; i < 5; ++i) DrawFrame();
  // The count adds up over the renderer's life: five frames of unchanged text cost one, and the
  // new text below makes it two.
  EXPECT_EQ(gl->labelTextures().rasterised(), 1);
  label.SetText("年份 6");
  for (int i = 0; i < 5; ++i) DrawFrame();
  EXPECT_EQ(gl->labelTextures().rasterised(), 2);
}

TEST_F(GlRendererTest, LabelsShareTexturePagesAndDrawInFewCalls) {
  SceneObject& canvas = MakeCanvas();
  for (int i = 0; i < 60; ++i) {
    // Rows step down by exactly their height of 14, from y = 900 to 74, so they touch without
    // overlapping.
    SceneObject& row = MakeElement(canvas, {20, 900.0f - 14 * i}, {200, 14});
    row.AddComponent<Image>().SetColor(Color(0.2f, 0.2f, 0.2f, 1));
    auto& label = MakeElement(row, {0, 0}, {200, 14}).AddComponent<TextLabel>();
    label.SetText("卡片 " + std::to_string(i));
    label.SetFontSize(12);
  }
  // Wider than a texture page: drawn from a texture of its own.
  auto& wide = MakeElement(canvas, {270, 100}, {10, 10}).AddComponent<TextLabel>();
  wide.SetText("关卡关卡关卡关卡关卡关卡");
  wide.SetFontSize(120);
  wide.SetColor(Color(0, 0, 1, 1));
  const Screenshot shot = DrawFrame();
  // The wide label's own texture is not counted as a page, so the sixty short ones must all fit on
  // one.
  EXPECT_EQ(gl->labelTextures().pageCount(), 1u);
  EXPECT_LE(gl->drawCalls(), 3) << "rows and their labels alternate, yet share calls";
  // One point may fall in a gap between strokes, so any of three will do. All lie right of the
  // rows, which end at x = 220.
  EXPECT_TRUE(BlueDominant(At(shot, 270, 105)) || BlueDominant(At(shot, 300, 105)) ||
              BlueDominant(At(shot, 240, 105)))
      << "the wide label shows";
}

TEST_F(GlRendererTest, RenderersOfOneMeshAreOneInstancedDrawCall) {
  SceneObject& cam = scene().CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -30});
  cam.AddComponent<Camera>();
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = scene().CreateObject("Cube");
    // Lays out 20 columns by 10 rows one unit apart: i = 45 is column 5, row 2, at (-5, -3). At
    // half scale the cubes do not touch.
    o.transform().SetPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 0});
    o.transform().SetLocalScale(glm::vec3(0.5f));
    o.AddComponent<MeshRenderer>().material().color = Color(i % 2 ? 1.0f : 0.0f, 0, 1, 1);
  }
  const Screenshot shot = DrawFrame();
  // The colours differ between neighbours, so a single call means that colour travels with the
  // instance and does not split the batch.
  EXPECT_EQ(gl->drawCalls(), 1);
  EXPECT_EQ(gl->drawList().meshCount(), 200u);
  // Both colours of instance made it to the screen.
  int magenta = 0, blue = 0;
  // Rows are read top first without At's flip, since counting colours does not depend on
  // direction.
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) {
      const uint8_t* p = shot.At(x, y);
      magenta += p[0] > 100 && p[2] > 100 && p[1] < 30 ? 1 : 0;
      blue += p[0] < 30 && p[2] > 100 ? 1 : 0;
    }
  }
  EXPECT_GT(magenta, 100);
  EXPECT_GT(blue, 100);
}

TEST_F(GlRendererTest, SeeThroughMeshesBlendOverSolidOnesBehindWhateverTheirOrder) {
  SceneObject& cam = scene().CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  // The half-clear blue pane comes first in the scene and shares the red cube's batch.
  SceneObject& pane = scene().CreateObject("Pane");
  // The camera is at z = -10, so the pane stands in front of the cube, whose near face is at z =
  // -1.
  pane.transform().SetPosition({0, 0, -2});
  pane.transform().SetLocalScale({3, 3, 0.1f});
  pane.AddComponent<MeshRenderer>().material().color = Color(0, 0, 1, 0.5f);
  SceneObject& cube = scene().CreateObject("Cube");
  cube.transform().SetLocalScale(glm::vec3(2));
  cube.AddComponent<MeshRenderer>().material().color = Color(1, 0, 0, 1);
  const Screenshot shot = DrawFrame();
  const uint8_t* centre = At(shot, 270, 480);
  // Drawn in scene order, the pane would blend with the empty background before the cube existed.
  // The cube would then be hidden by depth or painted over the pane, and one of the two colours
  // would be missing.
  EXPECT_GT(centre[0], 50) << "the red cube shows through " << Rgb(centre);
  EXPECT_GT(centre[2], 50) << "the blue pane tints it " << Rgb(centre);
  EXPECT_EQ(gl->drawCalls(), 2) << "one call for the solid instances, one for the see-through";
}

TEST_F(GlRendererTest, AScreenshotIsWrittenAsAPngOfTheWholeFrame) {
  LoadScene("scenes/render_test.json");
  const Screenshot shot = DrawFrame();
  testing_support::ScratchDir dir("gl_png");
  const std::string path = (dir.path() / "frame.png").string();
  shot.WritePng(path);
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes the loader return RGBA whatever the file holds, so the bytes line
  // up with the frame's. `channels` reports the file's own count.
  unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_EQ(0, std::memcmp(read, shot.pixels().data(), shot.pixels().size()))
      << "rows in the same order as the frame, top first";
  // The buffer belongs to stb_image and has to be released through it.
  stbi_image_free(read);
  EXPECT_THROW(shot.WritePng((dir.path() / "no_such_folder" / "x.png").string()),
               std::runtime_error);
}

TEST(FontLocatorTest, WithoutACjkFontTheErrorNamesThePackage) {
  testing_support::ScratchDir dir("fonts");
  const std::string config = (dir.path() / "fonts.conf").string();
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // the font lookup can read the file.
  std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  const char* old = std::getenv("FONTCONFIG_FILE");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  try {
    FontLocator::FindCjkFont();
    // ADD_FAILURE records the failure without leaving the test, so the environment is still
    // restored below.
    ADD_FAILURE() << "a font was found with no font folders configured";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fonts-wqy-microhei"), std::string::npos) << e.what();
  }
  // A variable that was not set must be removed again, since setting it to an empty string is not
  // the same as having none.
  if (old) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
}

}  // namespace
