// The message-style table: a data asset (assets/data/messages.json) of Message styles, loaded
// once and kept across levels. A level's MessageManager adds them after its own styles and gives
// them its holders, since a table cannot name the level's objects.
#pragma once

#include <string>
#include <vector>

#include "levelflow/message.h"
#include "platform/core/asset_ref.h"

class MessagesDB : public platform::DataAsset {
 public:
  void Describe(platform::Fields& f) override;
  /// Refuses a style without a text template, naming its place in the file.
  void OnLoaded(const std::string& file) override;

  std::vector<Message> messages;
};
