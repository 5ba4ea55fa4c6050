// A level with a MessageManager whose styles are written inline, a text holder at y = 2 and a
// stack base at y = 5, and helpers to follow a message's copy frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "levelflow/message_manager.h"
#include "platform/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace message_tests {

inline constexpr glm::vec3 kHolder{0.0f, 2.0f, 0.0f};
inline constexpr float kStackBaseY = 5.0f;

class MessageTest : public testing_support::EngineFixture {
 protected:
  MessageTest() {
    Message::stack.clear();  // class-wide: a test starts with no stacked messages
    RunFrames(1);            // a frame time exists when a message starts between frames
  }

  /// Loads a manager with `styles` (a JSON array of Message records; "#holder" and "#stackBase"
  /// name the holders) and returns it.
  MessageManager& LoadManager(const std::string& styles, const std::string& extra = "") {
    const std::string text =
        R"({"objects": [{"id": "holder", "name": "Holder", "position": [0, 2, 0]},
                        {"id": "stackBase", "name": "Stack Base", "position": [0, 5, 0]},
                        {"id": "parent", "name": "Parent", "position": [10, 0, 0]},
                        {"id": "mm", "name": "Messages", "components": [
                          {"type": "MessageManager", "fields": {"messages": )" +
        styles + extra + "}}]}]}";
    auto roots = platform::SceneLoader(scene()).LoadSceneText(text, "message_level.json");
    parent = &roots[2]->transform();
    return *roots.back()->GetComponent<MessageManager>();
  }

  /// One style record with the text template and holders filled in.
  static std::string Style(const std::string& fields) {
    return R"({"text": "message_text", "textHolder": "#holder", "stackHolder": "#stackBase", )" +
           fields + "}";
  }

  platform::Transform* parent = nullptr;
};

}  // namespace message_tests
