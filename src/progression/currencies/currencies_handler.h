// The level's owner of the currencies: each balance (stored at every change), its counter, the
// gain multiplier, and the money on its way into the counter: 3D pieces that burst and turn into
// flying icons, and icon bursts for money that comes without pieces. Each icon carries a share
// and credits it when it arrives. Flights run on the handler; those still under way when it goes
// (its level unloads) are credited at once, so no earned coin is lost.
// Called by the run loop (multiplier, pickups), breakable targets, the level prize and the shops.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "helpers/pool.h"
#include "platform/core/component.h"
#include "platform/core/easing_curve.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "progression/currencies/currency.h"
#include "progression/stored_state/currency_types.h"

class Currency3D;

class CurrenciesHandler : public platform::Component {
 public:
  using Currency = ::Currency;

  static constexpr int kMaxPieces = 20;  // 3D pieces per spawn
  static constexpr int kMinIcons = 5;    // icons per 2D burst, before the remainder's
  static constexpr int kMaxIcons = 20;
  static constexpr float kIconBusySeconds = 1.5f;
  static constexpr float kPieceTorque = 200.0f;
  static constexpr float kBurstRadius = 500.0f;   // canvas units around the icons' parent
  static constexpr float kDropUpForce = 350.0f;   // a dropped pickup's upward start force
  static constexpr int kDropSideForceMin = -150;  // its sideways start force, in [min, end)
  static constexpr int kDropSideForceEnd = 150;
  static constexpr float kDropTorque = 350.0f;

  CurrenciesHandler();

  /// The current handler; tests false once its level is gone.
  static platform::Ref<CurrenciesHandler> Instance;
  /// Instance, or else the first active handler of the loaded scene (then remembered); nullptr
  /// when there is none.
  static CurrenciesHandler* GetInstance();

  /// Raises OnCurrencyChanged, then applies the change to the currency of `type` (see
  /// Currency::Update). An unknown type is logged and changes nothing.
  void UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart, bool playAnim);
  /// The balance; 0 for an unknown type.
  int64_t GetAmount(CurrencyTypes type) const;
  /// True when the balance is at least `amount`, compared as whole numbers.
  bool CanBuy(int64_t amount, CurrencyTypes type) const;
  void SetCurrencyMultiplier(CurrencyTypes type, float multiplier);
  void AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> action);
  /// The currency's pickup template (targets copy it and call Set on the copy); may be null.
  Currency3D* Get3DCurrency(CurrencyTypes type) const;
  platform::SpriteRef GetCurrencyIcon(CurrencyTypes type) const;
  std::string GetCurrencyName(CurrencyTypes type) const;

  /// Drops one live copy of the currency's pickup template at `worldPos`, carrying `amount`,
  /// pushed up, a random way sideways and with a random spin (what a broken bag or a beaten enemy
  /// leaves behind). nullptr, with nothing dropped, when the level has no template.
  Currency3D* Drop3DCurrency(int64_t amount, CurrencyTypes type, glm::vec3 worldPos);
  /// Bursts up to 20 physical pieces at `worldPos`; each turns into an icon that flies to the
  /// counter. Credits trunc(multiplier × amount) in all, split over the pieces (the remainder
  /// rides on the last one) and not multiplied again on arrival; a fake spawn credits nothing.
  /// Nothing happens below 1.
  void Spawn3DCurrency(int64_t amount, CurrencyTypes type, glm::vec3 worldPos, bool isFake);
  /// Bursts clamp(amount, 5, 20) icons, plus one, from `pos` (an interface point when `isUI`,
  /// else a world point). They carry trunc(multiplier × amount) in all, count-th shares and the
  /// remainder on the extra one, not multiplied again on arrival; a fake spawn credits nothing.
  void Spawn2DCurrency(int64_t amount, CurrencyTypes type, glm::vec3 pos, bool isUI, bool isFake);

  /// The record of `type`, or nullptr.
  Currency* Find(CurrencyTypes type);
  const Currency* Find(CurrencyTypes type) const;
  /// Flights started and not yet arrived.
  size_t flightsInAir() const { return flights_.size(); }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Currency> currencies;
  platform::Ref<platform::Image> floatingIcon;
  platform::Ref<platform::Camera> cam;
  platform::Ref<platform::Camera> canvasCam;
  platform::Ref<platform::Canvas> canvas;
  platform::EasingCurve outBack;
  platform::EasingCurve inSine;
  glm::vec3 min3DCurrencyExplosionForce{-150.0f, 150.0f, -150.0f};
  glm::vec3 max3DCurrencyExplosionForce{150.0f, 450.0f, 150.0f};
  Velka::Helpers::Pool<platform::Image> icons;
  /// Raised at the start of every UpdateCurrency call, before the balance changes.
  std::vector<std::function<void()>> OnCurrencyChanged;

 private:
  struct Flight {
    uint64_t id;
    size_t currency;  // index into currencies, which never changes size after creation
    int64_t share;
  };

  /// An interface point (the counter, a UI spawn point) on the canvas, through canvasCam; with
  /// no canvas camera, the point in the canvas's own space.
  glm::vec3 InterfaceToCanvas(glm::vec3 pos) const;
  /// A world point on the canvas through the world camera (the main camera when none is set).
  glm::vec3 WorldToCanvas(glm::vec3 pos) const;
  void StartFlight(size_t currency, glm::vec3 target, int64_t share,
                   platform::Ref<platform::Rigidbody> piece, glm::vec3 start);
  platform::Routine MoveCurrencyEnum(uint64_t id, size_t currency, glm::vec3 target, int64_t share,
                                     platform::Ref<platform::Rigidbody> piece, glm::vec3 start);
  /// Takes the flight off the list; false when it was not on it.
  bool Land(uint64_t id);
  void RaiseCurrencyChanged();
  /// A landed share: UpdateCurrency without the multiplier, which the burst already applied.
  void Receive(int64_t share, size_t currency);
  /// What a burst of `amount` credits in all.
  int64_t BurstTotal(const Currency& c, int64_t amount, bool isFake) const;

  std::vector<Flight> flights_;
  uint64_t nextFlightId_ = 1;
  bool warnedNoIcon_ = false;
};
