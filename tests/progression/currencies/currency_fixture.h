// A level with a coin counter on an overlay canvas, a flying-icon template, a 3D piece template
// and the CurrenciesHandler wired to them, over a settings store that counts its writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "platform/null/in_memory_store.h"
#include "platform/services/log.h"
#include "progression/currencies/currencies_handler.h"
#include "support/coin_handler_scene.h"
#include "support/engine_fixture.h"

namespace currency_tests {

/// Forwards to an in-memory store and counts the writes.
class CountingStore final : public platform::SettingsStore {
 public:
  bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t d) const override { return inner.GetInt(key, d); }
  float GetFloat(std::string_view key, float d) const override { return inner.GetFloat(key, d); }
  std::string GetString(std::string_view key, std::string_view d) const override {
    return inner.GetString(key, d);
  }
  void SetInt(std::string_view key, int32_t v) override {
    ++writes;
    inner.SetInt(key, v);
  }
  void SetFloat(std::string_view key, float v) override {
    ++writes;
    inner.SetFloat(key, v);
  }
  void SetString(std::string_view key, std::string_view v) override {
    ++writes;
    inner.SetString(key, v);
  }
  void DeleteKey(std::string_view key) override {
    ++writes;
    inner.DeleteKey(key);
  }
  void DeleteAll() override {
    ++writes;
    inner.DeleteAll();
  }

  platform::InMemoryStore inner;
  int writes = 0;
};

inline constexpr glm::vec3 kCounterPoint{200.0f, 400.0f, 0.0f};

class CurrencyTest : public testing_support::EngineFixture {
 protected:
  CurrencyTest() { platform::SettingsStore::SetCurrent(&counting); }

  /// Loads the level; `multiplier` is the coins' authored gain factor.
  CurrenciesHandler& LoadLevel(float multiplier = 1.0f) {
    const std::string text =
        R"({"objects": [)" + testing_support::CoinCounterObjects(multiplier) + "]}";
    auto roots = platform::SceneLoader(scene()).LoadSceneText(text, "currency_level.json");
    handler = roots.back()->GetComponent<CurrenciesHandler>();
    counter =
        roots.front()->transform().Find("Counter")->object().GetComponent<platform::TextLabel>();
    RunFrames(1);  // the counter is laid out
    return *handler;
  }

  /// Records each balance change the coins' OnChanged reports.
  void RecordChanges() {
    last = handler->GetAmount(CurrencyTypes::Coins);
    handler->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [this] {
      const int64_t now = handler->GetAmount(CurrencyTypes::Coins);
      deltas.push_back(now - last);
      last = now;
    });
  }

  /// Frames until every flight has landed (they take under two seconds).
  void RunUntilLanded() {
    for (int i = 0; i < 240 && handler->flightsInAir() > 0; ++i) RunFrames(1);
  }

  CountingStore counting;
  CurrenciesHandler* handler = nullptr;
  platform::TextLabel* counter = nullptr;
  std::vector<int64_t> deltas;
  int64_t last = 0;
};

}  // namespace currency_tests
