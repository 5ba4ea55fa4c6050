// Message: what a copy starts as, the pop and its scale, the drift and its removal (shaken or
// not), the random drift, the lucky entrance, stacked positions and the icon rules.
#include "levelflow/message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "message_fixture.h"
#include "platform/core/ref.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/random.h"

namespace message_tests {
namespace {

using platform::Color;
using platform::CornerGradient;
using platform::Ref;
using platform::SpriteRef;
using platform::TextLabel;

// Returns the sprite the label shows at this moment. The renderer is used without a null check, so
// the message template must carry a SpriteRenderer.
SpriteRef IconOf(TextLabel& label) {
  return label.GetComponentInChildren<platform::SpriteRenderer>()->sprite();
}

// The Damage style has a green colour and a red gradient. The first call leaves every option out
// and gets those values, the second gives its own and gets them instead, and the third passes a
// gradient to a style that does not use one.
TEST_F(MessageTest, ACopyTakesTheRequestOrTheStyleDefaults) {
  const CornerGradient styleGradient(Color::red());
  const CornerGradient given(Color::blue());
  MessageManager& mm =
      LoadManager("[" + Style(R"("type": "Damage", "color": [0, 1, 0, 1], "useGradient": true,
                      "gradient": {"topLeft": [1, 0, 0, 1], "topRight": [1, 0, 0, 1],
                                   "bottomLeft": [1, 0, 0, 1], "bottomRight": [1, 0, 0, 1]})") +
                  ", " + Style(R"("type": "Info", "color": [0, 1, 0, 1])") + "]");

  TextLabel* plain = mm.ShowMessage("7", Message::Type::Damage);
  EXPECT_EQ(plain->text(), "7");
  EXPECT_EQ(plain->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(plain->transform().parent()->object().name(), "Holder");
  // The drift's first step runs inside the call.
  EXPECT_EQ(plain->transform().position().x, kHolder.x);
  // Height is compared loosely because the drift has already begun, whereas x is compared exactly
  // because a plain drift moves straight up.
  EXPECT_NEAR(plain->transform().position().y, kHolder.y, 0.05f);
  EXPECT_TRUE(plain->enableGradient());
  EXPECT_EQ(plain->gradient(), styleGradient);

  TextLabel* asked = mm.ShowMessage("8", Message::Type::Damage, std::nullopt, glm::vec3(3, 4, 5),
                                    Color::white(), given);
  EXPECT_EQ(asked->color(), Color::white());
  EXPECT_EQ(asked->transform().position().x, 3.0f);
  EXPECT_NEAR(asked->transform().position().y, 4.0f, 0.05f);
  EXPECT_EQ(asked->gradient(), given);

  TextLabel* noGradient =
      mm.ShowMessage("9", Message::Type::Info, std::nullopt, std::nullopt, std::nullopt, given);
  EXPECT_FALSE(noGradient->enableGradient()) << "a style without useGradient keeps the template's";
}

TEST_F(MessageTest, AMessagePopsToItsScaleAndGoesAfterItsDuration) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage", "duration": 0.7)") + "]");
  // Ref turns false once its object is destroyed, which is what the checks at the end rely on. A
  // plain pointer would be left dangling there.
  Ref<TextLabel> normal = mm.ShowMessage("1", Message::Type::Damage);
  // After text and kind, the optional arguments are name, position, colour, gradient, icon, scale
  // and parent, in that order. The 2.0f is the scale the pop should settle at.
  Ref<TextLabel> twice = mm.ShowMessage("2", Message::Type::Damage, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, {}, 2.0f);
  EXPECT_LT(normal->transform().localScale().x, 1.0f) << "a copy starts small and pops";
  float overshoot = 0;
  // The peak is collected over the frames because the overshoot is brief. A single reading after
  // the loop would see only the settled scale.
  for (int i = 0; i < 12; ++i) {
    RunFrames(1);
    overshoot = std::max(overshoot, normal->transform().localScale().x);
  }
  EXPECT_GT(overshoot, 1.0f) << "the pop overshoots";
  EXPECT_EQ(normal->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(twice->transform().localScale(), glm::vec3(2.0f));

  // The 13 counts the 12 frames of the loop and the step made inside ShowMessage. That gives 40
  // steps, just under the 0.7 s duration, and the 4 frames after it make 44 steps, or about 0.73
  // s, just over it.
  RunFrames(40 - 13);  // 0.67 s in all
  EXPECT_TRUE(normal);
  RunFrames(4);
  EXPECT_FALSE(normal) << "removed at its duration";
  EXPECT_FALSE(twice);
}

// The drift covers one unit over the whole duration, so the last height seen tells how much of it
// was played. With a shake about 0.5 of the 0.7 s remains, and 0.5 / 0.7 is about 0.71, inside the
// range 0.65 to 0.85.
TEST_F(MessageTest, TheDriftRisesOneUnitAndAShakeCutsItShort) {
  const struct {
    bool doesShake;
    float minRise, maxRise;  // the last height seen before the removal
  } cases[] = {{false, 0.95f, 1.0f}, {true, 0.65f, 0.85f}};  // about 0.5 s of 0.7 when shaken
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doesShake ? "shaking" : "plain");
    // No shake amplitude, so only the shake's delay shows.
    MessageManager& mm = LoadManager("[" +
                                     Style(std::string(R"("type": "Info", "duration": 0.7,
                                                 "shakeIntensity": 0, "doesShake": )") +
                                           (c.doesShake ? "true" : "false")) +
                                     "]");
    Ref<TextLabel> label = mm.ShowMessage("x", Message::Type::Info);
    const float startY = 0;  // placed at its holder; a shake's first step already moved it
    float lastY = startY;
    // The height is read before the frame runs, because the label may be gone afterwards. lastY
    // therefore holds the value from the last frame in which the message existed, and the loop
    // ends with its removal.
    while (label) {
      lastY = label->transform().localPosition().y;
      RunFrames(1);
    }
    EXPECT_GE(lastY - startY, c.minRise);
    EXPECT_LE(lastY - startY, c.maxRise);
  }
}

// Seeding again with the same number replays the draws the message made. The first sets the
// sideways offset and the second the rise: draws of 0.2 and 0.7 would give x = -0.3 and y = 1.2.
// Swapping the two draws, or adding another before them, breaks the match.
TEST_F(MessageTest, ARandomDriftTakesTwoDrawsInOrder) {
  MessageManager& mm =
      LoadManager("[" + Style(R"("type": "Income", "duration": 1.0, "randomizeMove": true)") + "]");
  platform::Random::Seed(99);
  Ref<TextLabel> label = mm.ShowMessage("+3", Message::Type::Income);
  // Read after the call, so the first drift step is already included. The tolerance of 0.05 below
  // leaves room for that.
  const glm::vec3 start = label->transform().localPosition();
  platform::Random::Seed(99);
  const float r1 = platform::Random::Value();
  const float r2 = platform::Random::Value();
  glm::vec3 last = start;
  while (label) {
    last = label->transform().localPosition();
    RunFrames(1);
  }
  const glm::vec3 offset = last - start;
  EXPECT_NEAR(offset.x, r1 - 0.5f, 0.05f);
  EXPECT_NEAR(offset.y, r2 + 0.5f, 0.05f);
}

TEST_F(MessageTest, LuckyPopsWithoutOvershootAndFadesAsItRises) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage", "duration": 3.0)") + "]");
  // The lucky entrance is chosen by the text alone. Both messages use the same style and position,
  // so every difference measured below comes from the string.
  Ref<TextLabel> lucky = mm.ShowMessage(std::string(MessageManager::luckyMessage),
                                        Message::Type::Damage, std::nullopt, glm::vec3(0, 0, 0));
  Ref<TextLabel> other =
      mm.ShowMessage("Luck", Message::Type::Damage, std::nullopt, glm::vec3(0, 0, 0));
  RunFrames(2);  // t = 0.5 after three steps: the lucky pop is at t² of the target
  // Three steps are 0.05 s, half of a 0.1 s pop, and 0.5 squared is 0.25. The ordinary pop is
  // already past half its size at the same moment.
  EXPECT_NEAR(lucky->transform().localScale().x, 0.25f, 0.01f);
  EXPECT_GT(other->transform().localScale().x, 0.5f);
  float luckyMax = 0;
  for (int i = 0; i < 6; ++i) {
    RunFrames(1);
    luckyMax = std::max(luckyMax, lucky->transform().localScale().x);
  }
  // Equality on the highest value checks two things at once: the target is reached within these
  // six frames, and no frame goes beyond it.
  EXPECT_EQ(luckyMax, 1.0f) << "the lucky pop ends at the target without overshoot";

  // With the step in the call and the eight frames before, this makes 54 steps, about 0.9 s of a 3
  // s life. The lucky text has faded by then, while the other is far from its end.
  RunFrames(45);
  EXPECT_LT(lucky->color().a, 0.05f) << "faded at the end of its rise";
  EXPECT_GT(other->color().a, 0.95f) << "another text fades only at the end of its life";
}

// The newest message stays at the text holder. An older one sits at the stack base plus
// stackOffset times the number of newer ones, so with base 5 and offset 1 the first message goes
// to 6 and then to 7.
TEST_F(MessageTest, StackedMessagesPushTheOlderOnesUp) {
  MessageManager& mm =
      LoadManager("[" + Style(R"("type": "Stack", "duration": 5.0, "stackOffset": 1.0)") + "]");
  Ref<TextLabel> first =
      mm.ShowMessage("a", Message::Type::Stack, std::nullopt, glm::vec3(9, 9, 9));
  EXPECT_EQ(first->transform().position(), kHolder) << "a stacked message ignores the position";
  // Gives the move time to finish before the next message changes the targets. The positions below
  // are compared almost exactly, so a message still moving would fail.
  RunFrames(10);
  Ref<TextLabel> second = mm.ShowMessage("b", Message::Type::Stack);
  RunFrames(10);
  EXPECT_FLOAT_EQ(first->transform().position().y, kStackBaseY + 1);
  Ref<TextLabel> third = mm.ShowMessage("c", Message::Type::Stack);
  RunFrames(10);
  EXPECT_FLOAT_EQ(first->transform().position().y, kStackBaseY + 2);
  EXPECT_FLOAT_EQ(second->transform().position().y, kStackBaseY + 1);
  EXPECT_EQ(third->transform().position(), kHolder);
  EXPECT_EQ(Message::stack.size(), 3u);

  // A destroyed entry is pruned by the next stacked message and no longer counts.
  scene().DestroyImmediate(first->object());
  mm.ShowMessage("d", Message::Type::Stack);
  RunFrames(10);
  // Second, third and the new message make three. If the destroyed one still counted, the size
  // would be 4.
  EXPECT_EQ(Message::stack.size(), 3u);
  EXPECT_FLOAT_EQ(second->transform().position().y, kStackBaseY + 2);
  EXPECT_FLOAT_EQ(third->transform().position().y, kStackBaseY + 1);

  // Six seconds cover the duration of 5 s and the extra second. The second message had also been
  // up for 30 frames already, so it is clearly past its end.
  RunFrames(6 * 60);
  EXPECT_FALSE(second) << "a stacked message goes 1 s after its duration";
}

// An icon passed in the call wins for both kinds. Without one, Income falls back to the icon of
// its style and Stack leaves the renderer empty. The sprite is read straight after the call, so it
// must be set before ShowMessage returns.
TEST_F(MessageTest, IconsShowOnTheTemplatesSpriteRenderer) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Income", "icon": "coin")") + ", " +
                                   Style(R"("type": "Stack", "icon": "coin")") + "]");
  const SpriteRef coin("coin"), star("star");
  EXPECT_EQ(IconOf(*mm.ShowMessage("+1", Message::Type::Income)), coin) << "the style's icon";
  EXPECT_EQ(IconOf(*mm.ShowMessage("+1", Message::Type::Income, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, star)),
            star);
  EXPECT_TRUE(IconOf(*mm.ShowMessage("!", Message::Type::Stack)).empty())
      << "stacked messages show only a given icon";
  EXPECT_EQ(IconOf(*mm.ShowMessage("!", Message::Type::Stack, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, star)),
            star);
}

TEST_F(MessageTest, AGivenParentHoldsTheCopyUnlessItIsGone) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage")") + "]");
  TextLabel* held = mm.ShowMessage("1", Message::Type::Damage, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, {}, std::nullopt, parent);
  EXPECT_EQ(held->transform().parent(), parent);

  // The Ref has to be taken while the transform still exists. After the next line the plain parent
  // pointer is dangling, whereas the Ref reads as empty, and the message then goes to the holder
  // of its style.
  Ref<platform::Transform> gone = parent;
  scene().DestroyImmediate(parent->object());
  TextLabel* fallback = mm.ShowMessage("2", Message::Type::Damage, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, {}, std::nullopt, gone);
  EXPECT_EQ(fallback->transform().parent()->object().name(), "Holder");
}

}  // namespace
}  // namespace message_tests
