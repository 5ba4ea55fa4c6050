// The message-style table's fields and load check.
#include "levelflow/messages_db.h"

#include "platform/core/load_error.h"

// Reads the table's styles and stops the load at the first one without a text template.
void MessagesDB::Describe(platform::Fields& f) { f.Field("messages", messages); }

// The index in the error counts from zero: the third style gives /messages/2/text.
void MessagesDB::OnLoaded(const std::string& file) {
  for (size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].text.empty()) {
      throw platform::LoadError(file, "/messages/" + std::to_string(i) + "/text",
                                "a message template prefab for every style");
    }
  }
}
