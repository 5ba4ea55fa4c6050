// One currency's record inside CurrenciesHandler: its balance (kept in the settings store as
// text), the gain multiplier, the counter it shows on, and the templates and pool of its 3D
// pieces. The handler initialises each record at creation and routes every balance change here.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "helpers/pool.h"
#include "platform/anim/animator.h"
#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text_label.h"
#include "progression/stored_state/currency_types.h"

class Currency3D;

class Currency {
 public:
  /// The balance.
  int64_t amount() const { return amount_; }
  const platform::SpriteRef& Icon() const { return icon; }
  /// The world position of iconTarget, where every flight ends; (0, 0, 0) without one.
  glm::vec3 GetTargetPos() const;

  /// Loads the balance, makes the piece pool (busy for 3 s of game time per piece) and shows the
  /// balance without storing it (the handler's UpdateCurrency(0, ..., fromStart) does that).
  void Init();
  /// The next 3D piece from the pool; nullptr without a pieceTemplate. Valid for this call only.
  platform::Rigidbody* Get3DObj();
  Currency3D* Get3DCurrency() const;

  /// Applies a change: gains are scaled by the multiplier (32-bit float, truncated toward zero),
  /// spending is not. Then the counter text, OnChanged, the "pop" trigger when `playAnim`, and the
  /// stored balance unless `fromStart`.
  void Update(int64_t amount, bool playAnim, bool fromStart);
  /// As Update, for an amount already multiplied (a flying share of a burst).
  void Credit(int64_t amount, bool playAnim, bool fromStart);
  /// Stores the balance at once.
  void Save() const;
  /// Adds an amount already multiplied and stores it, but touches no counter, subscriber or
  /// animator: for coins still in flight while their level goes away.
  void Bank(int64_t amount);

  /// The gain `amount` yields at this multiplier (spending is returned as it is).
  int64_t Scaled(int64_t amount) const;

  void Describe(platform::Fields& f);

  std::string name;
  glm::vec3 iconScale{1.0f, 1.0f, 1.0f};
  CurrencyTypes type = CurrencyTypes::Coins;
  /// Raised after every balance change.
  std::vector<std::function<void()>> OnChanged;
  float multiplier = 1.0f;
  platform::Ref<platform::TextLabel> amountText;
  platform::Ref<platform::Animator> anim;
  platform::SpriteRef icon;
  platform::Ref<platform::Rigidbody> pieceTemplate;
  platform::Ref<Currency3D> currency3DTemplate;
  platform::Ref<platform::Transform> iconTarget;
  Velka::Helpers::Pool<platform::Rigidbody> spawnedObjs;

  static constexpr float kPieceBusySeconds = 3.0f;

 private:
  void Load();
  void Add(int64_t amount);

  int64_t amount_ = 0;
};
