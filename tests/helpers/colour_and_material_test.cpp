// Colour channel setters, interface graphic colour setters, material colour writes and blends,
// the gathering of renderers' materials, and particle start colours.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "helpers/color_extensions.h"
#include "helpers/material_extensions.h"
#include "helpers/particle_extensions.h"
#include "helpers/ui_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "support/engine_fixture.h"

using namespace platform;
using namespace Velka::Helpers;

namespace {

// Covers colour helpers from plain values up to live components. The value tests compare whole
// colours, so a write to the wrong channel shows as well as a missing one. The fixture builds
// renderers with one material per colour, and the material tests gather those into a list, write
// through it, and read back from either the list or the renderers.
TEST(ColorExtensions, EachSetterReplacesOneChannel) {
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(ColorExtensions::SetR(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(ColorExtensions::SetG(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
  EXPECT_EQ(ColorExtensions::SetB(c, 1), Color(0.1f, 0.2f, 1, 0.4f));
  EXPECT_EQ(ColorExtensions::SetA(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
  // The new colour carries alpha 0, yet the result keeps 0.4 from the original.
  EXPECT_EQ(ColorExtensions::ChangeColorExceptA(c, {0.9f, 0.8f, 0.7f, 0.0f}),
            Color(0.9f, 0.8f, 0.7f, 0.4f));
}

class ColourTest : public testing_support::EngineFixture {
 protected:
  // Adds a renderer on its own scene object, with materials in the order of the given colours;
  // tests rely on that order when they index.
  MeshRenderer& MakeRenderer(std::vector<Color> colours) {
    auto& r = scene().CreateObject("mesh").AddComponent<MeshRenderer>();
    std::vector<Material> ms;
    for (Color c : colours) ms.push_back(Material{c, "", {1, 1}, {0, 0}});
    r.SetMaterials(ms);
    return r;
  }
};

TEST_F(ColourTest, GraphicSettersChangeOneChannelOfImagesAndLabels) {
  auto& image = scene().CreateObject("i").AddComponent<Image>();
  auto& label = scene().CreateObject("t").AddComponent<TextLabel>();
  image.SetColor({0.5f, 0.5f, 0.5f, 0.5f});
  UIExtensions::SetColorA(image, 0);
  UIExtensions::SetColorR(image, 1);
  EXPECT_EQ(image.color(), Color(1, 0.5f, 0.5f, 0));
  UIExtensions::SetColorG(label, 0);
  UIExtensions::SetColorB(label, 0.25f);
  // Red and alpha are never set on the label, so their expected 1 is the value a new label starts
  // with.
  EXPECT_EQ(label.color(), Color(1, 0, 0.25f, 1));
}

TEST_F(ColourTest, GetAllMaterialsKeepsRendererThenMaterialOrder) {
  MeshRenderer& a = MakeRenderer({Color::red(), Color::green()});
  MeshRenderer& b = MakeRenderer({Color::blue()});
  MeshRenderer& gone = MakeRenderer({Color::yellow()});
  // Refs are used because one renderer is destroyed before the gathering. The dead entry sits in
  // the middle, so skipping it must not disturb the order around it: two materials from a, then
  // one from b.
  std::vector<Ref<Renderer>> meshes{&a, &gone, &b};
  scene().DestroyImmediate(gone.object());
  auto all = MaterialExtensions::GetAllMaterials(meshes);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->color, Color::red());
  EXPECT_EQ(all[1]->color, Color::green());
  EXPECT_EQ(all[2]->color, Color::blue());
  MaterialExtensions::ChangeColor(all, Color::white());
  EXPECT_EQ(a.materials()[1]->color, Color::white())
      << "the list holds the renderers' own materials";
  EXPECT_EQ(b.material().color, Color::white());
}

TEST_F(ColourTest, ChangeColorAndColorLerpByIndex) {
  MeshRenderer& r = MakeRenderer({Color::black(), Color::black(), Color(0, 0, 1, 1)});
  // The helper also takes plain pointers; the vector type is spelled out to choose that form.
  auto ms = MaterialExtensions::GetAllMaterials(std::vector<Renderer*>{&r});
  MaterialExtensions::ChangeColor(ms, Color::red(), 1);
  EXPECT_EQ(ms[0]->color, Color::black());
  EXPECT_EQ(ms[1]->color, Color::red());

  struct Case {
    float t;
    Color expected0;  // black blended toward white from its own colour
  };
  const Case cases[] = {
      {0.25f, {0.25f, 0.25f, 0.25f, 1}}, {2, Color::white()}, {-1, Color::black()}};
  for (const Case& c : cases) {
    // Each blend overwrites the material, and with no start colour given the blend begins from its
    // current colour. Without this reset, a case would start from the result of the one before.
    ms[0]->color = Color::black();
    // std::nullopt means the material's own colour is the start, and 0 limits the write to the
    // first material. For t = 0.25, black to white gives 0 + 0.25 × (1 − 0) = 0.25 per channel,
    // with alpha staying 1.
    MaterialExtensions::ColorLerp(ms, Color::white(), c.t, std::nullopt, 0);
    EXPECT_EQ(ms[0]->color, c.expected0) << "t " << c.t << " is clamped to [0, 1]";
  }
  EXPECT_EQ(ms[2]->color, Color(0, 0, 1, 1)) << "an index leaves the others";

  // With no index every material is written. Red to white at 0.5 moves green and blue from 0 to
  // 0.5, and the materials' differing current colours play no part.
  MaterialExtensions::ColorLerp(ms, Color::white(), 0.5f, Color::red());
  for (const auto& m : ms) EXPECT_EQ(m->color, Color(1, 0.5f, 0.5f, 1)) << "from the colour given";

  // Three materials make 3 the first index past the end.
  EXPECT_THROW(MaterialExtensions::ChangeColor(ms, Color::red(), 3), std::out_of_range);
  EXPECT_THROW(MaterialExtensions::ColorLerp(ms, Color::red(), 1, std::nullopt, 7),
               std::out_of_range);
}

TEST_F(ColourTest, ParticleColourBecomesTheStartColour) {
  auto& fx = scene().CreateObject("fx").AddComponent<ParticleEffect>();
  ParticleExtensions::ChangeColor(fx, Color::yellow());
  EXPECT_EQ(fx.startColor(), Color::yellow());
}

}  // namespace
