// The game's art in the sprite atlas: every name the interface uses is drawn, packed apart
// inside a power-of-two image, with nine-slice borders that fit; shapes land where they should;
// unknown names show the magenta placeholder and warn once; every card emblem sits on its
// rarity's colour; the same bytes every time. Set PUNCHLINE_ATLAS_PNG to a file name to keep the
// PNG of the atlas for a look.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "art/register_art_sprites.h"
#include "platform/core/asset_catalogue.h"
#include "platform/render/sprite_atlas.h"
#include "platform/services/log.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

// Tests reach the shared atlas through Atlas(), which registers the art before asking for it, and
// look at single pixels through At(), counted from a sprite's own top-left corner.
// kInterfaceNames, the fixed names plus the numbered cards, says what must exist; the packing,
// border and duplicate tests walk the atlas's own names instead, so they also cover a sprite
// missing from that list. The last tests compare the whole image with a second drawing and with a
// PNG read back, and look the names up in the engine's asset catalogue.
const std::vector<std::string> kFixedNames = {"white",
                                              "circle",
                                              "panel",
                                              "panel_dark",
                                              "button",
                                              "button_pressed",
                                              "button_disabled",
                                              "bar_back",
                                              "bar_fill",
                                              "coin",
                                              "hand",
                                              "pause",
                                              "play",
                                              "restart",
                                              "next",
                                              "lock",
                                              "star",
                                              "sound_on",
                                              "sound_off",
                                              "stat_Rate",
                                              "stat_Year",
                                              "stat_Range",
                                              "stat_Power",
                                              "stat_Income",
                                              "fist_1",
                                              "fist_2",
                                              "fist_3",
                                              "fist_4",
                                              "fist_5",
                                              "toggle_track_on",
                                              "toggle_track_off",
                                              "toggle_handle_on",
                                              "toggle_handle_off",
                                              "emoji_happy_1",
                                              "emoji_happy_2",
                                              "emoji_happy_3",
                                              "emoji_sad_1",
                                              "emoji_sad_2",
                                              "emoji_sad_3",
                                              "card_frame_Common",
                                              "card_frame_Uncommon",
                                              "card_frame_Rare",
                                              "card_frame_Epic",
                                              "card_frame_Legendary"};

// Ids run from 0 to 25. The count must equal the sum of perRarity in the medallion test, 7 + 6 + 5
// + 4 + 4 = 26, which that test checks at its end.
constexpr int kCardCount = 26;  // the catalogue's cards, each naming card_art_<id>

// Every name the interface and the card catalogue use.
const std::vector<std::string> kInterfaceNames = [] {
  // Copies kFixedNames while globals are being initialised, which works because that list is
  // defined earlier in the same file; moved below this one, it would still be unconstructed here.
  std::vector<std::string> all = kFixedNames;
  for (int i = 0; i < kCardCount; ++i) all.push_back("card_art_" + std::to_string(i));
  return all;
}();

// Registration must come before the atlas is used, whichever test runs first or alone, so tests
// call this rather than SpriteAtlas::Get(). It registers again on each call.
const SpriteAtlas& Atlas() {
  RegisterArtSprites();
  return SpriteAtlas::Get();
}

// Straight RGBA 0..1 of a pixel of a sprite, (x, y) from its top-left corner.
glm::vec4 At(const SpriteRect& r, int x, int y) {
  const SpriteAtlas& a = Atlas();
  // The image is stored row by row, four bytes a pixel. In an atlas 512 wide, pixel (3, 1) of a
  // sprite at (2, 2) starts at byte ((2 + 1) * 512 + 2 + 3) * 4 = 6164. x and y must lie inside
  // the sprite, or the pixel read belongs to something else.
  const uint8_t* p = &a.pixels()[(static_cast<size_t>(r.y + y) * static_cast<size_t>(a.width()) +
                                  static_cast<size_t>(r.x + x)) *
                                 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// An unknown name reads from the placeholder instead of failing, so a colour check alone does not
// prove that a sprite exists; the Has() checks do that.
glm::vec4 At(const char* name, int x, int y) { return At(Atlas().Find(name), x, y); }

// v & (v - 1) clears the lowest set bit: 512 & 511 is 0, but 768 & 767 leaves 512. Zero would pass
// that test too, hence v > 0.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(SpriteAtlasTest, EveryInterfaceNameIsDrawnApartInsideAPowerOfTwoImage) {
  const SpriteAtlas& a = Atlas();
  EXPECT_TRUE(PowerOfTwo(a.width())) << a.width();
  EXPECT_TRUE(PowerOfTwo(a.height())) << a.height();
  EXPECT_LE(std::max(a.width(), a.height()), SpriteAtlas::kMaxSide);
  EXPECT_EQ(a.pixels().size(), static_cast<size_t>(a.width()) * a.height() * 4);
  // Has() is asked because Find() answers for any name, with the placeholder if need be.
  for (const std::string& name : kInterfaceNames) EXPECT_TRUE(a.Has(name)) << name;
  EXPECT_EQ(a.names(), SpriteAtlas::Names());

  // The placeholder takes up room in the image as well, so it is checked against the named
  // sprites.
  std::vector<std::pair<std::string, SpriteRect>> rects{{"(placeholder)", a.placeholder()}};
  for (const std::string& name : a.names()) rects.emplace_back(name, a.Find(name));
  const int pad = SpriteAtlas::kPadding;
  for (size_t i = 0; i < rects.size(); ++i) {
    const SpriteRect& r = rects[i].second;
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_TRUE(r.x >= pad && r.y >= pad && r.x + r.width + pad <= a.width() &&
                r.y + r.height + pad <= a.height())
        << rects[i].first << " is not inside the atlas with its padding";
    for (size_t j = 0; j < i; ++j) {
      const SpriteRect& o = rects[j].second;
      // Two rectangles are apart when a gap of at least the padding separates them on one axis.
      // With a padding of 2, a sprite at x 2 and 64 wide lets its neighbour begin at x 68. Taking
      // j below i meets each pair once and never a sprite with itself.
      const bool apart = r.x >= o.x + o.width + pad || o.x >= r.x + r.width + pad ||
                         r.y >= o.y + o.height + pad || o.y >= r.y + r.height + pad;
      EXPECT_TRUE(apart) << rects[i].first << " touches " << rects[j].first;
    }
  }
}

TEST(SpriteAtlasTest, NineSliceBordersFitInsideTheirSprites) {
  // These need a border on all four sides. Other sprites may have borders of zero and only have to
  // pass the fit checks below.
  const std::vector<std::string> sliced = {"panel",
                                           "panel_dark",
                                           "button",
                                           "button_pressed",
                                           "button_disabled",
                                           "bar_back",
                                           "bar_fill",
                                           "toggle_track_on",
                                           "toggle_track_off",
                                           "card_frame_Common",
                                           "card_frame_Legendary"};
  for (const std::string& name : Atlas().names()) {
    const SpriteRect& r = Atlas().Find(name);
    const glm::vec4 b = r.border;  // left, bottom, right, top
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0) << name;
    // Opposite borders may meet but not overlap: 12 + 12 fits a sprite 24 wide, 13 + 12 does not.
    EXPECT_LE(b.x + b.z, static_cast<float>(r.width)) << name;
    EXPECT_LE(b.y + b.w, static_cast<float>(r.height)) << name;
    const bool wantsSlices = std::find(sliced.begin(), sliced.end(), name) != sliced.end();
    if (wantsSlices) {
      EXPECT_TRUE(b.x > 0 && b.y > 0 && b.z > 0 && b.w > 0) << name;
    }
  }
}

TEST(SpriteAtlasTest, ShapesAreWhereAndWhatColourTheyShouldBe) {
  struct Case {
    const char* name;
    int x, y;
    glm::vec4 lo, hi;  // inclusive bounds on straight r, g, b, a
  };
  const glm::vec4 any0(0), any1(1);
  // With any0 as the lower bound this leaves the colour free and pins alpha to 0, since what lies
  // under a clear pixel does not matter.
  const glm::vec4 clearHi(1, 1, 1, 0);
  // y grows downwards, so the lock's body at y 96 is below its shackle at y 44.
  const Case cases[] = {
      {"coin", 64, 64, {0.9f, 0.55f, 0, 1}, {1, 0.9f, 0.45f, 1}},  // gold centre
      {"coin", 2, 2, any0, clearHi},                               // round: corner clear
      {"panel", 0, 0, any0, clearHi},                              // rounded corners
      {"panel", 127, 0, any0, clearHi},
      {"panel", 64, 64, {0.85f, 0.85f, 0.85f, 1}, any1},  // light and opaque
      {"panel_dark", 64, 64, {0, 0, 0, 0.9f}, {0.3f, 0.3f, 0.4f, 1}},
      {"white", 8, 8, any1, any1},
      {"white", 0, 15, any1, any1},
      {"lock", 44, 96, {0.8f, 0.5f, 0, 1}, {1, 0.9f, 0.4f, 1}},          // gold body below
      {"lock", 40, 44, {0.6f, 0.6f, 0.6f, 1}, any1},                     // grey shackle above
      {"emoji_happy_1", 64, 30, {0.9f, 0.7f, 0, 1}, {1, 1, 0.6f, 1}},    // yellow face
      {"card_frame_Rare", 96, 128, any0, clearHi},                       // the card shows through
      {"card_frame_Common", 96, 9, {0.4f, 0.4f, 0.4f, 1}, any1},         // grey band
      {"toggle_track_on", 72, 50, {0, 0.6f, 0, 1}, {0.5f, 1, 0.6f, 1}},  // green
      {"toggle_track_off", 72, 50, {0.5f, 0.5f, 0.5f, 1}, {0.85f, 0.85f, 0.9f, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec4 v = At(c.name, c.x, c.y);
    for (int i = 0; i < 4; ++i) {
      // The slack only absorbs float rounding: one step of a colour byte is 1/255, about 0.004, so
      // a channel a single step out of bounds still fails.
      EXPECT_TRUE(v[i] >= c.lo[i] - 1e-3f && v[i] <= c.hi[i] + 1e-3f)
          << c.name << " at (" << c.x << ", " << c.y << ") channel " << i << " is " << v[i];
    }
  }
}

TEST(SpriteAtlasTest, CardFrameBandsTakeTheirRarityColour) {
  // Sampled on the left band, halfway down.
  auto band = [](const char* name) { return At(name, 10, 128); };
  const glm::vec4 common = band("card_frame_Common"), uncommon = band("card_frame_Uncommon"),
                  rare = band("card_frame_Rare"), epic = band("card_frame_Epic"),
                  legendary = band("card_frame_Legendary");
  // Channels are compared with each other, not with fixed values, so a band may be made lighter or
  // darker while its hue holds. Grey means a small spread: (0.6, 0.65, 0.7) has 0.1 and passes.
  EXPECT_LT(std::max({common.r, common.g, common.b}) - std::min({common.r, common.g, common.b}),
            0.15f);
  EXPECT_GT(uncommon.g, uncommon.r + 0.2f);
  EXPECT_GT(uncommon.g, uncommon.b + 0.2f);
  EXPECT_GT(rare.b, rare.r + 0.2f);
  // Purple needs both red and blue well above green; blue alone would also fit the Rare band.
  EXPECT_GT(epic.r, epic.g + 0.2f);
  EXPECT_GT(epic.b, epic.g + 0.2f);
  EXPECT_GT(legendary.r, legendary.b + 0.3f);
  EXPECT_GT(legendary.g, legendary.b + 0.2f);
}

TEST(SpriteAtlasTest, CardEmblemMedallionsTakeTheirCardsRarityColour) {
  // The catalogue's rarities in card order: seven Common, six Uncommon, five Rare, four Epic,
  // four Legendary. Sampled round the medallion's rim, which the objects mostly leave clear.
  const int perRarity[5] = {7, 6, 5, 4, 4};
  const char* rarityNames[5] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
  // Hues in degrees. No coloured family crosses 0/360, so a plain range check is enough. The
  // Common range is not consulted, as that rarity is judged by its lack of colour.
  const float hueLo[5] = {0, 90, 190, 250, 15}, hueHi[5] = {360, 160, 235, 300, 55};
  // Gives HSV hue in degrees and saturation from 0 to 1. For (1, 0.75, 0.25) the span is 0.75 and
  // red leads, so the hue is 60 * 0.5 / 0.75 = 40 and the saturation 0.75, which falls in the
  // Legendary range.
  auto hueAndSaturation = [](glm::vec4 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float span = hi - lo;
    float hue = 0;
    // A pure grey has no span to divide by and keeps hue 0; its saturation of 0 is what classes
    // it.
    if (span > 0) {
      // Adding 6 before the fmod keeps the hue from going negative when blue exceeds green: (1, 0,
      // 0.5) gives 330, not -30.
      if (hi == c.r)
        hue = 60 * std::fmod((c.g - c.b) / span + 6, 6.0f);
      else if (hi == c.g)
        hue = 60 * ((c.b - c.r) / span + 2);
      else
        hue = 60 * ((c.r - c.g) / span + 4);
    }
    return glm::vec2(hue, hi > 0 ? span / hi : 0);
  };
  constexpr int kSamples = 24;
  int card = 0;
  for (int rarity = 0; rarity < 5; ++rarity) {
    // card is not reset between rarities, so Uncommon starts at card 7, Rare at 13, Epic at 18 and
    // Legendary at 22.
    for (int n = 0; n < perRarity[rarity]; ++n, ++card) {
      const std::string name = "card_art_" + std::to_string(card);
      const SpriteRect& r = Atlas().Find(name);
      // Samples lie 2 pixels inside the disc's edge: radius 50 for Epic and Legendary, 56 for the
      // others, round a centre at (64, 64).
      const float rim = (rarity >= 3 ? 52.0f : 58.0f) - 2.0f;  // the richer discs sit in rays
      int matching = 0;
      for (int i = 0; i < kSamples; ++i) {
        // Steps of 15 degrees round the full circle, starting at the right-hand side.
        const float a = 6.2831853f * static_cast<float>(i) / kSamples;
        const glm::vec4 c = At(r, static_cast<int>(64 + rim * std::cos(a)),
                               static_cast<int>(64 + rim * std::sin(a)));
        const glm::vec2 hs = hueAndSaturation(c);
        const bool grey = hs.y < 0.25f;
        const bool inFamily =
            rarity == 0 ? grey : !grey && hs.x >= hueLo[rarity] && hs.x <= hueHi[rarity];
        if (c.a > 0.9f && inFamily) ++matching;
      }
      // A third, 8 of 24, is enough because the drawn object may cover part of the rim.
      EXPECT_GE(matching, kSamples / 3) << name << " is not on a " << rarityNames[rarity]
                                        << " medallion (" << matching << " of " << kSamples << ")";
    }
  }
  EXPECT_EQ(card, kCardCount);
}

TEST(SpriteAtlasTest, NoTwoSpritesAreTheSamePicture) {
  const SpriteAtlas& a = Atlas();
  auto same = [&](const SpriteRect& r, const SpriteRect& o) {
    if (r.width != o.width || r.height != o.height) return false;
    for (int y = 0; y < r.height; ++y) {
      const size_t row = static_cast<size_t>(r.width) * 4;
      // Rows are compared one by one because a sprite's rows are not adjacent in memory: the next
      // one starts a whole atlas width further on.
      const uint8_t* p = &a.pixels()[(static_cast<size_t>(r.y + y) * a.width() + r.x) * 4];
      const uint8_t* q = &a.pixels()[(static_cast<size_t>(o.y + y) * a.width() + o.x) * 4];
      if (std::memcmp(p, q, row) != 0) return false;
    }
    return true;
  };
  const auto& names = a.names();
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(same(a.Find(names[i]), a.Find(names[j]))) << names[i] << " = " << names[j];
    }
  }
}

TEST(SpriteAtlasTest, AnUnknownNameShowsTheMagentaPlaceholderAndWarnsOnce) {
  const SpriteAtlas& a = Atlas();
  const glm::vec4 corner = At(a.placeholder(), 0, 0);
  EXPECT_EQ(corner, glm::vec4(1, 0, 1, 1));
  Log::StartCapture();
  Log::ClearCaptured();
  // The name must be one that nothing looks up earlier in the run, or its single warning could be
  // spent before the capture starts.
  const SpriteRect& r = a.Find("no_such_sprite");
  a.Find("no_such_sprite");
  // Comparing addresses shows that Find() returns the placeholder itself, not a copy of it.
  EXPECT_EQ(&r, &a.placeholder());
  EXPECT_FALSE(a.Has("no_such_sprite"));
  const auto& lines = Log::Captured();
  const auto warnings = std::count_if(lines.begin(), lines.end(), [](const Log::Entry& e) {
    return e.level == Log::Level::Warning && e.text.find("no_such_sprite") != std::string::npos;
  });
  EXPECT_EQ(warnings, 1);
  // The checks above are EXPECTs, so a failed one still reaches this line and capturing does not
  // stay on for later tests.
  Log::StopCapture();
}

TEST(SpriteAtlasTest, DrawingGivesTheSameBytesEveryTime) {
  const SpriteAtlas& first = Atlas();
  const SpriteAtlas again = SpriteAtlas::Draw();
  EXPECT_EQ(again.width(), first.width());
  EXPECT_EQ(again.height(), first.height());
  // Compared with == inside EXPECT_TRUE so that a mismatch does not print pixel bytes.
  EXPECT_TRUE(again.pixels() == first.pixels());
}

TEST(SpriteAtlasTest, WritesAPngThatReadsBackTheSame) {
  testing_support::ScratchDir dir("atlas");
  const char* keep = std::getenv("PUNCHLINE_ATLAS_PNG");
  const std::string path = keep ? keep : (dir.path() / "atlas.png").string();
  const SpriteAtlas& a = Atlas();
  ASSERT_NE(
      stbi_write_png(path.c_str(), a.width(), a.height(), 4, a.pixels().data(), a.width() * 4), 0)
      << path;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the buffer has the
  // atlas's layout; channels receives the file's own count.
  stbi_uc* back = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(back, nullptr) << path;
  // Both size checks must stop the test, since the memcmp reads as many bytes from back as the
  // atlas holds.
  ASSERT_EQ(w, a.width());
  ASSERT_EQ(h, a.height());
  EXPECT_EQ(std::memcmp(back, a.pixels().data(), a.pixels().size()), 0);
  stbi_image_free(back);
}

using SpriteAtlasWiringTest = testing_support::EngineFixture;

TEST_F(SpriteAtlasWiringTest, TheEngineKnowsEverySpriteName) {
  for (const std::string& name : kInterfaceNames) {
    // Index 0 is a valid find, hence >= 0.
    EXPECT_GE(engine->assets().Find(AssetKind::Sprite, name), 0) << name;
  }
}

}  // namespace
