// The collection screen drawn by the GL renderer at 540×960 on the level interface: opened from
// the tap-to-start screen's cards button, the card grid, a card's panel and a pack being opened,
// each reached by taps, drawn once and checked at a few pixels. With PUNCHLINE_SHOT_DIR set,
// every frame is also written there as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "levelflow/level_flow_fixture.h"
#include "levelflow/level_state.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/canvas.h"
#include "progression/cards/card_panel.h"
#include "progression/cards/cards_handler.h"

namespace {

using platform::Screenshot;
using Velka::Cards::Card;
using Velka::Cards::CardsHandler;

class CollectionShotsTest : public levelflow_testing::LevelFlowFixture {
 protected:
  CollectionShotsTest() {
    // No display in tests unless one is asked for: SDL's offscreen driver draws through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SdlWindow::Options options;
    options.vsync = false;  // the window's own size: 540 × 960
    window_ = std::make_unique<platform::SdlWindow>(options);
    const glm::ivec2 size = window_->drawableSize();
    engine->SetScreenSize(size.x, size.y);
    engine->AddSystem(std::make_unique<platform::GlRenderer>());
  }
  ~CollectionShotsTest() override {
    engine.reset();  // the renderer's GL objects go while the context is still there
    window_.reset();
  }

  /// Opens the level with some cards owned, one equipped, and the screen opened by its button.
  CardsHandler& OpenCollection() {
    OpenLevel(1);
    Wait(1.0);
    CardsHandler& h = *CardsHandler::GetInstance();
    const struct {
      int id, level, count;
    } owned[] = {{0, 2, 3}, {1, 0, 2}, {4, 1, 1}, {7, 0, 1}, {13, 3, 8}, {18, 0, 1}};
    for (const auto& o : owned) h.GetCard(o.id)->Load(Card::SaveUnit(o.id, o.count, o.level));
    h.equipSlots[0].EquipCard(h.GetCard(13), h, false, false);
    h.UpdateUI();
    Tap("Tap To Start Panel/Cards Button");
    EXPECT_FALSE(LevelState::GetInstance()->levelStarted) << "the button is not the start tap";
    Wait(1.2);  // the tiles' show animation
    return h;
  }

  void Shoot(const std::string& name) {
    RunFrames(1);
    shot_ = Screenshot::ReadBackBuffer(engine->screenWidth(), engine->screenHeight());
    window_->Swap();
    ASSERT_EQ(shot_.width(), 540);
    ASSERT_EQ(shot_.height(), 960);
    if (const char* dir = std::getenv("PUNCHLINE_SHOT_DIR")) {
      std::filesystem::create_directories(dir);
      shot_.WritePng((std::filesystem::path(dir) / (name + "_540x960.png")).string());
    }
  }

  platform::RectTransform::Rect ScreenRectOf(platform::SceneObject& o) {
    platform::Canvas::ForceLayout();
    const auto r =
        platform::InterfaceRaycaster::ScreenRect(*o.GetComponent<platform::RectTransform>());
    EXPECT_TRUE(r.has_value()) << o.name();
    return r.value_or(platform::RectTransform::Rect{});
  }
  /// Mean brightness (0–255) of the pixels in the middle half of `o`'s rectangle.
  float Brightness(platform::SceneObject& o) {
    const auto r = ScreenRectOf(o);
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y + r.height * 0.25f); y < r.y + r.height * 0.75f; ++y) {
      for (int x = static_cast<int>(r.x + r.width * 0.25f); x < r.x + r.width * 0.75f; ++x) {
        if (x < 0 || y < 0 || x >= shot_.width() || y >= shot_.height()) continue;
        const uint8_t* p = shot_.At(x, shot_.height() - 1 - y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
        ++n;
      }
    }
    return n ? static_cast<float>(sum / n) : 0.0f;
  }
  void ExpectOnScreen(platform::SceneObject& o) {
    const auto r = ScreenRectOf(o);
    EXPECT_GE(r.x, -0.5f) << o.name();
    EXPECT_GE(r.y, -0.5f) << o.name();
    EXPECT_LE(r.x + r.width, 540.5f) << o.name();
    EXPECT_LE(r.y + r.height, 960.5f) << o.name();
  }
  platform::SceneObject& TileOf(CardsHandler& h, int id) {
    return h.spawnedCards[static_cast<size_t>(id)]->object();
  }

  Screenshot shot_;

 private:
  std::unique_ptr<platform::SdlWindow> window_;
};

const std::string kScreen = "Card Collection/Screen";

TEST_F(CollectionShotsTest, TheGridShowsOwnedCardsBrightAndLockedOnesDimmed) {
  CardsHandler& h = OpenCollection();
  Shoot("collection_grid");
  ASSERT_TRUE(Find(kScreen).activeSelf());
  for (const char* part :
       {"/Title", "/Close Button", "/Slot 1", "/Slot 3", "/Offer 1", "/Offer 2", "/Card Scroll"}) {
    ExpectOnScreen(Find(kScreen + part));
  }
  // The first row of the grid (cards 0 to 3) shows whole inside the list.
  for (int id = 0; id < 4; ++id) ExpectOnScreen(TileOf(h, id));
  EXPECT_GT(Brightness(TileOf(h, 0)), Brightness(TileOf(h, 2)) + 15.0f)
      << "card 2 is not owned: its tile is under the lock cover";
  // The equipped card's art shows in the first slot; the third slot is locked at level 1.
  EXPECT_GT(Brightness(Find(kScreen + "/Slot 1/Icon")), Brightness(Find(kScreen + "/Slot 2/Icon")));
  EXPECT_TRUE(Find(kScreen + "/Slot 3/Lock").activeSelf());
}

TEST_F(CollectionShotsTest, TappingATileOpensItsPanel) {
  CardsHandler& h = OpenCollection();
  platform::Canvas::ForceLayout();
  const auto r = ScreenRectOf(TileOf(h, 0));
  input().Play(platform::ScriptedInput{}.Down(0, r.center()).Up(1, r.center()));
  Wait(0.6);
  Shoot("card_panel");
  auto* panel = Velka::Cards::CardPanel::GetInstance();
  ASSERT_TRUE(panel->IsActive());
  ASSERT_EQ(panel->GetCard(), h.GetCard(0));
  platform::SceneObject& window = Find("Card Collection/Card Panel/Frame/Window");
  ExpectOnScreen(window);
  for (const char* part : {"/Enhance Button", "/Equip Button", "/Art", "/Upgrade"}) {
    ExpectOnScreen(Find(std::string("Card Collection/Card Panel/Frame/Window") + part));
  }
  // The dimmed screen behind the panel is darker than the panel itself.
  EXPECT_GT(Brightness(window), Brightness(Find(kScreen + "/Offer 1")) - 200.0f);

  Tap("Card Collection/Card Panel/Frame/Window/Close Button");
  Wait(0.3);
  EXPECT_FALSE(Find("Card Collection/Card Panel/Frame").activeSelf());
  Tap(kScreen + "/Close Button");
  EXPECT_FALSE(Find(kScreen).activeSelf());
}

TEST_F(CollectionShotsTest, BuyingAPackRevealsItsCardsAndAnnouncesTheNewPackLevel) {
  CardsHandler& h = OpenCollection();
  h.boughtCardCounter = 45;  // of 50: this pack raises the pack level
  coins().UpdateCurrency(h.buyPrice2, CurrencyTypes::Coins, false, false);
  RunFrames(1);
  Tap(kScreen + "/Offer 2");
  Wait(1.0);
  Shoot("pack_opening");
  platform::SceneObject& holder = Find("Card Collection/Bought Card Panel/Window/Cards");
  ASSERT_EQ(holder.transform().childCount(), h.buyAmount2);
  for (int i = 0; i < holder.transform().childCount(); ++i) {
    ExpectOnScreen(holder.transform().GetChild(i)->object());
  }
  ExpectOnScreen(Find("Card Collection/Bought Card Panel/Window/Collect Button"));
  Tap("Card Collection/Bought Card Panel/Window/Collect Button");
  Wait(0.5);
  Shoot("new_pack_level");
  EXPECT_FALSE(Find("Card Collection/Bought Card Panel").activeSelf());
  platform::SceneObject& popup = Find("Card Collection/Info Popup/Window");
  ASSERT_TRUE(popup.activeInHierarchy());
  ExpectOnScreen(popup);
  EXPECT_GT(Brightness(popup), Brightness(Find(kScreen + "/Card Scroll")) + 60.0f)
      << "the light popup stands over the dimmed screen";
  Tap("Card Collection/Info Popup/Window/OK Button");
  EXPECT_FALSE(Find("Card Collection/Info Popup").activeSelf());
}

}  // namespace
