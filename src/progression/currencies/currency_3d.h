// Currency3D: a collectable pickup lying in the level (enemies and punching bags drop copies of
// the currency's template). When the player touches it, it turns into a burst of flying icons
// that credit its amount, and goes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "progression/stored_state/currency_types.h"

class Currency3D : public platform::Component {
 public:
  /// Sets what the pickup carries; pushes it with `startForce` and `startTorque` when its
  /// collider moves with a rigid body.
  void Set(CurrencyTypes currencyType, int64_t currencyAmount, glm::vec3 startForce,
           glm::vec3 startTorque);
  /// The player took it: the collider goes off, its amount bursts from here as icons (through
  /// the level's CurrenciesHandler) and the pickup is destroyed. Without a handler it is logged
  /// and the pickup stays.
  void GetTaken();

  void Describe(platform::Fields& f) override;

  platform::Ref<platform::Collider> coll;
  CurrencyTypes type = CurrencyTypes::Coins;
  int64_t amount = 0;
};
