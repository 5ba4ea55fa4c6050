// Wide panels keep inside the screen: on a canvas narrower than a window or an offer it shrinks
// evenly just enough, on one wide enough it keeps its size. Checked on the real first level at a
// desktop window, a tall phone and a landscape screen.
#include "levelflow/width_fitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "level_run_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace {

TEST(WidthFitterTest, ScalesDownOnlyWhenTheContentIsWider) {
  struct Case {
    float content, available, scale;
  };
  for (const Case c : {Case{1080, 1080, 1}, Case{1080, 1400, 1}, Case{1080, 540, 0.5f},
                       Case{0, 500, 1}, Case{1080, 0, 1}, Case{-5, 500, 1}}) {
    EXPECT_FLOAT_EQ(WidthFitter::FitScale(c.content, c.available), c.scale)
        << c.content << " in " << c.available;
  }
}

class WidthFitTest : public levelflow_testing::LevelRunFixture {};

TEST_F(WidthFitTest, TheCollectionsWindowsAndOffersStayOnScreenOnATallPhone) {
  struct Case {
    int width, height;
    bool shrinks;
  };
  for (const Case c : {Case{1080, 1920, false}, Case{1170, 2532, true}, Case{1920, 1080, false}}) {
    engine->SetScreenSize(c.width, c.height);
    ASSERT_TRUE(Open(1));
    RunFrames(2);
    std::vector<WidthFitter*> fitters;
    std::vector<platform::Transform*> open = {&InGameUI::instance->transform()};
    while (!open.empty()) {  // the closed panels too
      platform::Transform* t = open.back();
      open.pop_back();
      if (auto* f = t->object().GetComponent<WidthFitter>()) fitters.push_back(f);
      for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    ASSERT_GE(fitters.size(), 4u) << "the two offers, the pack's window and the card panel";
    for (WidthFitter* fitter : fitters) {
      // Inactive panels are fitted when they open.
      fitter->OnFrame();
      const auto* area =
          fitter->transform().parent()->object().GetComponent<platform::RectTransform>();
      ASSERT_NE(area, nullptr);
      const float scale = fitter->transform().localScale().x;
      EXPECT_LE(fitter->contentWidth * scale, area->rect().width + 0.01f)
          << fitter->object().name() << " at " << c.width << "x" << c.height;
      EXPECT_EQ(scale < 1.0f, c.shrinks)
          << fitter->object().name() << " at " << c.width << "x" << c.height << " scale " << scale;
    }
  }
}

}  // namespace
