// The atlas's sprite sets: the engine draws only its own shapes; an added set is drawn after them
// in the order added, once however often it is added, and a new set cannot come after drawing.
#include "platform/render/sprite_atlas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/sprite_drawing.h"

using platform::SpriteAtlas;
using platform::SpriteDrawing;

namespace {

SpriteDrawing Square(const char* name, int side) {
  return {name, side, side, glm::vec4(0.0f), [side](platform::SpritePainter& p) {
            p.Fill(platform::SdfShape::RoundRect({0, 0}, glm::vec2(static_cast<float>(side)), 0),
                   platform::Color(0, 0, 1));
          }};
}
void Squares(std::vector<SpriteDrawing>& out) {
  out.push_back(Square("square_small", 8));
  out.push_back(Square("square_big", 24));
}
void Dot(std::vector<SpriteDrawing>& out) { out.push_back(Square("dot", 4)); }
void Late(std::vector<SpriteDrawing>& out) { out.push_back(Square("late", 4)); }

// One story, since the sets are the process's: the atlas is drawn once.
TEST(SpriteAtlasTest, AddedSetsFollowTheEngineShapesInOrderOnceAndOnlyBeforeDrawing) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(SpriteAtlas::Names(), (Names{"white", "circle"}));

  SpriteAtlas::AddSource(&Squares);
  SpriteAtlas::AddSource(&Dot);
  SpriteAtlas::AddSource(&Squares);
  const Names expected{"white", "circle", "square_small", "square_big", "dot"};
  EXPECT_EQ(SpriteAtlas::Names(), expected);

  const SpriteAtlas& atlas = SpriteAtlas::Get();
  EXPECT_EQ(atlas.names(), expected);
  EXPECT_EQ(atlas.Find("square_big").width, 24);
  EXPECT_NE(&atlas.Find("dot"), &atlas.placeholder());

  EXPECT_THROW(SpriteAtlas::AddSource(&Late), std::logic_error);
  EXPECT_NO_THROW(SpriteAtlas::AddSource(&Dot));  // already there: nothing to add
  EXPECT_EQ(SpriteAtlas::Names(), expected);
  EXPECT_FALSE(atlas.Has("late"));
}

}  // namespace
