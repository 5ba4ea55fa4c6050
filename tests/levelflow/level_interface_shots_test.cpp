// The level interface drawn by the GL renderer, portrait and landscape: each panel is reached
// through InGameUI's own operations or taps, left to settle, drawn once and checked at a few
// pixels placed from its RectTransforms through the canvas scale. With PUNCHLINE_SHOT_DIR set,
// every frame is also written there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level_flow_fixture.h"
#include "platform/anim/animator.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/render/sprite_atlas.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

using platform::Screenshot;

struct ShotSize {
  int width;
  int height;
};

std::string Rgb(const uint8_t* p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
         ")";
}

std::string SizeName(const ::testing::TestParamInfo<ShotSize>& size) {
  return (size.param.width < size.param.height ? "Portrait" : "Landscape") +
         std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
}

bool Overlap(const platform::RectTransform::Rect& a, const platform::RectTransform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Gradients in the sprites and nine-slice stretching move a sampled colour a little.
constexpr int kColourTolerance = 14;

class LevelInterfaceShotsTest : public levelflow_testing::LevelFlowFixture,
                                public ::testing::WithParamInterface<ShotSize> {
 protected:
  LevelInterfaceShotsTest() {
    // No display in tests unless one is asked for: SDL's offscreen driver draws through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.vsync = false;
    window_ = std::make_unique<platform::SdlWindow>(options);
    const glm::ivec2 size = window_->drawableSize();
    engine->SetScreenSize(size.x, size.y);
    engine->AddSystem(std::make_unique<platform::GlRenderer>());
  }
  ~LevelInterfaceShotsTest() override {
    engine.reset();  // the renderer's GL objects go while the context is still there
    window_.reset();
  }

  /// Opens the level and lets the opening transition finish (it runs on real time).
  InGameUI& Open() {
    InGameUI& ui = OpenLevel(1);
    Wait(1.0);
    return ui;
  }

  /// Draws one frame, writes it as `<name>_<w>x<h>.png` when PUNCHLINE_SHOT_DIR is set, and keeps
  /// it for the checks.
  void Shoot(const std::string& name) {
    RunFrames(1);
    shot_ = Screenshot::ReadBackBuffer(engine->screenWidth(), engine->screenHeight());
    window_->Swap();
    ASSERT_EQ(shot_.width(), GetParam().width);
    ASSERT_EQ(shot_.height(), GetParam().height);
    if (const char* dir = std::getenv("PUNCHLINE_SHOT_DIR")) {
      std::filesystem::create_directories(dir);
      shot_.WritePng((std::filesystem::path(dir) / (name + "_" + std::to_string(shot_.width()) +
                                                    "x" + std::to_string(shot_.height()) + ".png"))
                         .string());
    }
  }

  /// The element's rectangle on screen (pixels, lower-left origin), checked against its authored
  /// size through the canvas scale for a fixed-size element.
  platform::RectTransform::Rect ScreenRectOf(const std::string& path) {
    auto& rt = *Find(path).GetComponent<platform::RectTransform>();
    const auto r = platform::InterfaceRaycaster::ScreenRect(rt);
    EXPECT_TRUE(r.has_value()) << path;
    if (!r) return {};
    if (rt.anchorMin() == rt.anchorMax()) {
      const float scale = InGameUI::instance->GetComponent<platform::Canvas>()->scaleFactor();
      EXPECT_NEAR(r->width, rt.sizeDelta().x * scale, 1.0f) << path;
      EXPECT_NEAR(r->height, rt.sizeDelta().y * scale, 1.0f) << path;
    }
    return *r;
  }

  /// The pixel at (`u`, `v`) of the element's screen rectangle (fractions from its lower left).
  const uint8_t* PixelIn(const platform::RectTransform::Rect& r, float u, float v) {
    const int x = std::clamp(static_cast<int>(r.x + u * r.width), 0, shot_.width() - 1);
    const int y = std::clamp(static_cast<int>(r.y + v * r.height), 0, shot_.height() - 1);
    return shot_.At(x, shot_.height() - 1 - y);
  }

  /// The element at `path` shows its sprite, tinted by its Image colour, at (`u`, `v`) of its
  /// rectangle: the sprite's pixel at the same place, or its centre pixel for a nine-sliced one
  /// (sample where the stretched middle shows). A point its authors keep clear of text.
  void ExpectImageAt(const std::string& path, float u, float v) {
    const auto* image = Find(path).GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << path;
    ASSERT_TRUE(Find(path).activeInHierarchy()) << path;
    const auto& atlas = platform::SpriteAtlas::Get();
    const platform::SpriteRect& s = atlas.Find(image->sprite().name);
    const bool sliced = s.border != glm::vec4(0.0f);
    const int ax = s.x + static_cast<int>((sliced ? 0.5f : u) * static_cast<float>(s.width - 1));
    const int ay =
        s.y + static_cast<int>((sliced ? 0.5f : 1.0f - v) * static_cast<float>(s.height - 1));
    const uint8_t* a = &atlas.pixels()[(static_cast<size_t>(ay) * atlas.width() + ax) * 4];
    ASSERT_EQ(a[3], 255) << path << ": sample an opaque part of " << image->sprite().name;
    const platform::Color tint = image->color();
    const int want[3] = {static_cast<int>(a[0] * tint.r + 0.5f),
                         static_cast<int>(a[1] * tint.g + 0.5f),
                         static_cast<int>(a[2] * tint.b + 0.5f)};
    const uint8_t* p = PixelIn(ScreenRectOf(path), u, v);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(p[c], want[c], kColourTolerance)
          << path << " at (" << u << ", " << v << "): " << Rgb(p) << ", its "
          << image->sprite().name << " is (" << want[0] << ", " << want[1] << ", " << want[2]
          << ")";
    }
  }

  /// At least `canvasArea` canvas units² of the element's rectangle are drawn in about `rgb`
  /// (text glyphs, an icon's mark), whatever the canvas scale.
  void ExpectColourIn(const std::string& path, int r, int g, int b, float canvasArea) {
    const auto rect = ScreenRectOf(path);
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        if (x < 0 || y < 0 || x >= shot_.width() || y >= shot_.height()) continue;
        const uint8_t* p = shot_.At(x, shot_.height() - 1 - y);
        n += std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24;
      }
    }
    const float scale = InGameUI::instance->GetComponent<platform::Canvas>()->scaleFactor();
    EXPECT_GE(static_cast<float>(n), canvasArea * scale * scale)
        << path << ": " << n << " pixels near (" << r << ", " << g << ", " << b << ")";
  }

  /// The volume slider's bar at (`u`, middle): lit by its fill, or the dark track behind it.
  bool VolumeBarLitAt(float u) {
    const uint8_t* p = PixelIn(
        ScreenRectOf("Pause Panel/Pause Window/Settings/音量 Row/Volume/Volume Slider"), u, 0.5f);
    return p[0] > 160 && p[1] > 160 && p[2] > 160;
  }

  /// The element lies wholly on screen.
  void ExpectOnScreen(const std::string& path) {
    const auto r = ScreenRectOf(path);
    EXPECT_GE(r.x, -0.5f) << path;
    EXPECT_GE(r.y, -0.5f) << path;
    EXPECT_LE(r.x + r.width, static_cast<float>(shot_.width()) + 0.5f) << path;
    EXPECT_LE(r.y + r.height, static_cast<float>(shot_.height()) + 0.5f) << path;
  }

  /// A player's object running an ending, as the run starts them.
  platform::SceneObject& Player() {
    auto& player = scene().CreateObject("Player");
    player.AddComponent<platform::Animator>();
    return player;
  }

  Screenshot shot_;

 private:
  std::unique_ptr<platform::SdlWindow> window_;
};

TEST_P(LevelInterfaceShotsTest, TapToStart) {
  Open();
  Shoot("tap_to_start");
  ASSERT_TRUE(Find("Tap To Start Panel").activeSelf());
  ExpectImageAt("Tap To Start Panel/Tap Hand", 0.5f, 0.12f);  // the cuff
  ExpectColourIn("Tap To Start Panel/Tap Text", 255, 255, 255, 800);
  ExpectOnScreen("Tap To Start Panel/Tap Text");
  ExpectOnScreen("Top Bar/Coin Counter");
  ExpectOnScreen("Top Bar/Pause Button");
}

TEST_P(LevelInterfaceShotsTest, PausePanel) {
  Open();
  Tap("Tap To Start Panel");
  Tap("Top Bar/Pause Button");
  Wait(0.5);
  Shoot("pause");
  ASSERT_TRUE(Find("Pause Panel").activeSelf());
  ExpectOnScreen("Pause Panel/Pause Window");
  ExpectImageAt("Pause Panel/Pause Window", 0.5f, 0.5f);
  ExpectImageAt("Pause Panel/Pause Window/Resume Button", 0.12f, 0.5f);
  ExpectImageAt("Pause Panel/Pause Window/Restart Button", 0.12f, 0.5f);
  ExpectColourIn("Pause Panel/Pause Window/Pause Title", 0x30, 0x30, 0x40, 800);
  // Full volume: the fill runs the whole bar.
  EXPECT_TRUE(VolumeBarLitAt(0.1f));
  EXPECT_TRUE(VolumeBarLitAt(0.8f));
}

TEST_P(LevelInterfaceShotsTest, SettingsPanel) {
  InGameUI& ui = Open();
  Tap("Tap To Start Panel");
  Tap("Top Bar/Pause Button");
  // The player switches haptics off and turns the sound right down.
  Tap("Pause Panel/Pause Window/Settings/震动 Row/Haptic Toggle");
  Tap("Pause Panel/Pause Window/Settings/通知 Row/Notification Toggle");
  ui.volumeSlider->SetValue(0.0f);
  Wait(0.5);
  Shoot("settings");
  const std::string settings = "Pause Panel/Pause Window/Settings/";
  ASSERT_EQ(ui.hapticHandleImage->sprite().name, "toggle_handle_off");
  ExpectImageAt(settings + "震动 Row/Haptic Toggle/Haptic Toggle Handle", 0.5f, 0.5f);
  ExpectImageAt(settings + "通知 Row/Notification Toggle/Notification Toggle Handle", 0.5f, 0.5f);
  // The handle sits on the left half of its track; the off track shows on the right.
  const auto track = ScreenRectOf(settings + "震动 Row/Haptic Toggle");
  EXPECT_LT(ScreenRectOf(settings + "震动 Row/Haptic Toggle/Haptic Toggle Handle").center().x,
            track.center().x);
  ExpectImageAt(settings + "震动 Row/Haptic Toggle", 0.8f, 0.5f);
  EXPECT_EQ(ui.soundIcon->sprite().name, "sound_off");
  ExpectColourIn(settings + "音量 Row/Volume/Sound Icon", 0xFF, 0x4B, 0x4B, 80);  // muted cross
  // No volume: the track shows bare and the handle sits at its left end.
  EXPECT_FALSE(VolumeBarLitAt(0.5f));
  EXPECT_FALSE(VolumeBarLitAt(0.8f));
  const auto bar = ScreenRectOf(settings + "音量 Row/Volume/Volume Slider");
  EXPECT_NEAR(ScreenRectOf(settings + "音量 Row/Volume/Volume Slider/Volume Handle").center().x,
              bar.x, 2.0f);
  for (const char* row : {"音量 Row", "震动 Row", "通知 Row"}) ExpectOnScreen(settings + row);
}

TEST_P(LevelInterfaceShotsTest, LevelCompletePanel) {
  InGameUI& ui = Open();
  Tap("Tap To Start Panel");
  coins().UpdateCurrency(40, CurrencyTypes::Coins, false, false);
  Player().GetComponent<platform::Animator>()->StartRoutine(ui.LevelComplete());
  Wait(InGameUI::kCompleteDelaySeconds + 0.5);
  Shoot("level_end_stats");
  ASSERT_TRUE(Find("Level End Stats").activeSelf());
  ExpectImageAt("Level End Stats/Stats Window/Stats Close Button", 0.12f, 0.5f);
  ExpectOnScreen("Level End Stats/Stats Window");

  Tap("Level End Stats/Stats Window/Stats Close Button");
  // The count-up, its hold and the coin icons' flights to the counter.
  Wait(InGameUI::kPrizeStartSeconds + 1.0 / InGameUI::kPrizeCountUpPerSecond +
       InGameUI::kPrizeHoldSeconds + 2.0);
  ASSERT_EQ(coins().flightsInAir(), 0u) << "the icons have landed";
  Shoot("level_complete");
  ASSERT_TRUE(Find("Level Complete Panel").activeSelf());
  EXPECT_EQ(ui.prizeMoneyText->text(), "+40");
  ExpectImageAt("Level Complete Panel/Next Button", 0.12f, 0.5f);
  ExpectImageAt("Level Complete Panel/Prize/Prize Coin", 0.5f, 0.5f);
  ExpectColourIn("Level Complete Panel/Prize/Prize Money Text", 0xFF, 0xE0, 0x66, 800);
  ExpectOnScreen("Level Complete Panel/Next Button");
  // The confetti stays off the coin counter and off the face that was picked.
  std::vector<std::string> clear = {"Top Bar/Coin Counter"};
  for (int i = 1; i <= 3; ++i) {
    const std::string emoji = "Happy Emojis/emoji_happy_" + std::to_string(i);
    if (Find(emoji).activeSelf()) clear.push_back(emoji);
  }
  ASSERT_EQ(clear.size(), 2u) << "one happy face shows";
  const platform::Transform& rain = Find("Confetti Rain").transform();
  for (int i = 0; i < rain.childCount(); ++i) {
    const std::string star = "Confetti Rain/" + rain.GetChild(i)->object().name();
    for (const std::string& other : clear) {
      EXPECT_FALSE(Overlap(ScreenRectOf(star), ScreenRectOf(other))) << star << " over " << other;
    }
  }
}

TEST_P(LevelInterfaceShotsTest, FailPanel) {
  InGameUI& ui = Open();
  Tap("Tap To Start Panel");
  Player().GetComponent<platform::Animator>()->StartRoutine(ui.LevelFail());
  Wait(InGameUI::kFailDelaySeconds + 0.5);
  Shoot("fail");
  ASSERT_TRUE(Find("Level Fail Panel").activeSelf());
  ExpectImageAt("Level Fail Panel/Restart Button", 0.12f, 0.5f);
  ExpectColourIn("Level Fail Panel/Fail Text", 0xFF, 0x6F, 0x61, 800);
  ExpectOnScreen("Level Fail Panel/Restart Button");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelInterfaceShotsTest,
                         ::testing::Values(ShotSize{540, 960}, ShotSize{960, 540}), SizeName);

}  // namespace
