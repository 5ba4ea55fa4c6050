// MessageManager: the class-wide instance, style lookup by kind and name, the error for a
// missing style, the table's styles joining the level's, and the text builders.
#include "levelflow/message_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "levelflow/messages_db.h"
#include "message_fixture.h"
#include "platform/core/data_assets.h"
#include "platform/core/load_error.h"

namespace message_tests {
namespace {

// The first and third styles share kind and name, so a match on either has to pick the earlier
// one. Index 3 shows that the search skips other kinds, and the expected -1 rows show that a wrong
// name does not fall back to another style of the same kind.
TEST_F(MessageTest, StylesAreFoundByKindAndNameInArrayOrder) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage", "name": "")") + ", " +
                                   Style(R"("type": "Damage", "name": "big")") + ", " +
                                   Style(R"("type": "Damage", "name": "")") + ", " +
                                   Style(R"("type": "Info", "name": "tip")") + "]");
  EXPECT_EQ(MessageManager::Instance.get(), &mm);
  const struct {
    Message::Type type;
    std::optional<std::string> name;
    int style;  // index into messages, −1 for none
  } cases[] = {
      {Message::Type::Damage, std::nullopt, 0},  // no name: the first of the kind
      {Message::Type::Damage, "", 0},
      {Message::Type::Damage, "big", 1},
      {Message::Type::Damage, "Big", -1},  // names match exactly
      {Message::Type::Info, std::nullopt, 3},
      {Message::Type::Info, "", -1},  // an empty name matches only an unnamed style
      {Message::Type::Stack, std::nullopt, -1},
  };
  for (const auto& c : cases) {
    // The comparison is by address inside mm.messages. Styles 0 and 2 have the same fields, so
    // comparing contents could not tell which of them was found.
    const Message* expected = c.style < 0 ? nullptr : &mm.messages[static_cast<size_t>(c.style)];
    EXPECT_EQ(mm.FindStyle(c.type, c.name), expected)
        << static_cast<int>(c.type) << " " << c.name.value_or("(absent)");
  }
}

TEST_F(MessageTest, AMissingStyleIsAnErrorAndShowsNothing) {
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage", "name": "a")") + "]");
  // Counted after the level is loaded, so an object left behind by either failed call below would
  // change the total.
  const size_t objects = scene().objectCount();
  try {
    mm.ShowMessage("12", Message::Type::Damage, std::string("b"));
    FAIL() << "a style named b does not exist";
  } catch (const std::invalid_argument& e) {
    // The whole text is compared, so the error must name both the kind and the requested name.
    EXPECT_STREQ(e.what(), "MessageManager: no message style of type Damage named 'b'.");
  }
  // No Income style exists at all, so leaving out the name, which accepts the first style of a
  // kind, does not help here.
  EXPECT_THROW(mm.ShowMessage("12", Message::Type::Income), std::invalid_argument);
  EXPECT_EQ(scene().objectCount(), objects);
  EXPECT_NE(mm.ShowMessage("12", Message::Type::Damage), nullptr) << "no name: any Damage style";
}

TEST_F(MessageTest, TheTableStylesFollowTheLevelsOwnAndTakeTheManagersHolders) {
  // The second argument is spliced in right after the messages array, which makes its entries
  // further fields of the same MessageManager.
  MessageManager& mm = LoadManager("[" + Style(R"("type": "Damage", "color": [1, 0, 0, 1])") + "]",
                                   R"(, "styles": "messages", "textHolder": "#parent",
                                        "stackHolder": "#stackBase")");
  const MessagesDB& table = engine->dataAssets().Get<MessagesDB>("messages");
  // The size is taken from the loaded table, so styles can be added to that table without changing
  // this line.
  ASSERT_EQ(mm.messages.size(), 1 + table.messages.size());
  EXPECT_EQ(mm.FindStyle(Message::Type::Damage, std::nullopt), &mm.messages[0]);
  const Message* stack = mm.FindStyle(Message::Type::Stack, std::nullopt);
  ASSERT_NE(stack, nullptr);
  // The parent object is the holder given to the manager, while the inline style uses the one
  // called Holder. A match here therefore shows that the table style got its holder from the
  // manager.
  EXPECT_EQ(stack->textHolder.get(), parent);
  EXPECT_EQ(stack->stackHolder->position().y, kStackBaseY);

  // Every table style shows with its own template.
  for (auto type : {Message::Type::Income, Message::Type::Info, Message::Type::Stack}) {
    platform::TextLabel* label = mm.ShowMessage("+5", type);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "+5");
  }
}

TEST_F(MessageTest, TheStyleTableRefusesAStyleWithoutATemplate) {
  MessagesDB db;
  db.messages.resize(2);
  // Only style 0 gets a template. The error must then point at index 1, counted from zero, which
  // proves that the check goes past the first entry.
  db.messages[0].text = platform::PrefabRef("message_text");
  try {
    db.OnLoaded("data/messages.json");
    FAIL() << "style 1 has no template";
  } catch (const platform::LoadError& e) {
    EXPECT_EQ(e.pointer(), "/messages/1/text");
  }
}

TEST(MessageTexts, TheBuildersMakeTheGamesTexts) {
  EXPECT_EQ(MessageManager::DamageYearMessage("1.5"), "-1.5 年份");
  EXPECT_EQ(MessageManager::DamageYearMessage(""), "- 年份");
  EXPECT_EQ(MessageManager::XPMessage(7), "+7xp");
  EXPECT_EQ(MessageManager::XPMessage(-3), "+-3xp");
  EXPECT_EQ(MessageManager::IncomeMessage("3K"), "+3K");
  EXPECT_EQ(MessageManager::NotEnuoghCurrencyMessage("Coins"), "Not enuogh Coins!");
  EXPECT_EQ(MessageManager::NotEnuoghCurrencyMessage(""), "Not enuogh !");
  EXPECT_EQ(MessageManager::DamageMessage("12"), "12");
  EXPECT_EQ(MessageManager::DamageMessage(""), "");
  // Thousands are shortened with a K, so 1500 becomes 1.5K, while 12 stays whole and gets no
  // decimals.
  EXPECT_EQ(MessageManager::StatMessage(1500.0f), "1.5K");
  EXPECT_EQ(MessageManager::StatMessage(12.0f), "12");
}

}  // namespace
}  // namespace message_tests
