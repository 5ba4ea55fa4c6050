// The currency owner: balance changes and their events, the two pools, 3D and 2D bursts, and the
// flights that carry each share into the counter.
#include "progression/currencies/currencies_handler.h"

#include <algorithm>
#include <utility>

#include "helpers/vector_extensions.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/rect_transform.h"
#include "progression/currencies/currency_3d.h"
#include "progression/stored_state/stored_text.h"
#include "tweens/async_effector.h"

using platform::Engine;
using platform::Random;
using platform::Ref;
using platform::Rigidbody;
using Velka::Helpers::VectorExtensions;

// Keeps each currency's balance reachable by type and turns earned money into flying pieces and
// icons that credit it on arrival. A burst computes its multiplied total once, splits it into
// shares and starts one flight per share; each flight is listed in flights_ and animated by its
// own routine. A share is credited by whoever takes its entry off that list, either the routine
// when it lands or OnDestroy when the handler goes, so it counts once. Flights refer to currencies
// by index, so that vector must keep its size and order while any are under way.
platform::Ref<CurrenciesHandler> CurrenciesHandler::Instance;

namespace {

// Progress runs from 0 to 1, so the spread takes about 1/3 of a second and the flight into the
// counter about 1/2.
constexpr float kBurstSpeed = 3.0f;   // progress per real second of the spreading burst
constexpr float kFlightSpeed = 2.0f;  // progress per real second of the flight into the counter
constexpr float kTumbleMinSeconds = 0.25f, kTumbleMaxSeconds = 0.75f, kTumbleExtraSeconds = 0.85f;
constexpr float kPauseMinSeconds = 0.1f, kPauseMaxSeconds = 0.45f;

void LogUnknown(CurrencyTypes type) {
  platform::Log::Error("CurrenciesHandler: no currency of type " + StoredText::EnumName(type) +
                       " in currencies.");
}

}  // namespace

CurrenciesHandler::CurrenciesHandler()
    : outBack(*AsyncOperands::AsyncEffector::BuiltInCurve(AsyncOperands::LerpCurves::OutBack)),
      inSine(*AsyncOperands::AsyncEffector::BuiltInCurve(AsyncOperands::LerpCurves::InSine)) {}

CurrenciesHandler* CurrenciesHandler::GetInstance() {
  if (!Instance && Engine::HasCurrent()) {
    Instance = Engine::Current().scene().FindObjectOfType<CurrenciesHandler>(false);
  }
  return Instance.get();
}

void CurrenciesHandler::OnCreate() {
  // Destroyed now, so its flights are banked before this one reads the stored balances.
  if (Instance && Instance.get() != this) object().scene().DestroyImmediate(*Instance);
  // Set only after the old handler is destroyed: while Instance still names the old one, its
  // OnDestroy finds no successor and banks its flights directly, instead of crediting records here
  // that have not had Init yet.
  Instance = this;
  for (Currency& c : currencies) {
    c.Init();
    UpdateCurrency(0, c.type, true, false);
  }
  // From appearing to landing an icon needs at most about 0.33 + 0.45 + 0.5 = 1.28 seconds plus a
  // few frames, which fits in the 1.5 of kIconBusySeconds. Slower speeds or longer pauses must be
  // weighed against that limit.
  icons = Velka::Helpers::Pool<platform::Image>(floatingIcon.get(), true, kIconBusySeconds);
}

// Empties flights_ before crediting anything, so a share handed on here can no longer be found by
// Land and credited a second time.
void CurrenciesHandler::OnDestroy() {
  // Coins still flying when the level goes are earned all the same.
  std::vector<Flight> landing = std::exchange(flights_, {});
  icons.Dispose();
  for (Currency& c : currencies) c.spawnedObjs.Dispose();
  // Null when Instance is still this handler or already empty; the shares then go straight to this
  // handler's own records.
  CurrenciesHandler* successor = Instance.get() != this ? Instance.get() : nullptr;
  for (const Flight& f : landing) {
    // Flights of fake bursts, and of bursts whose total is smaller than their icon count, carry 0
    // and have nothing to hand over.
    if (f.share == 0) continue;
    if (Currency* same = successor ? successor->Find(currencies[f.currency].type) : nullptr) {
      // The index is worked out in the successor's own vector, because its currencies may be
      // listed in another order.
      successor->Receive(f.share, static_cast<size_t>(same - successor->currencies.data()));
    } else {
      currencies[f.currency].Bank(f.share);
    }
  }
}

// The first record of a type wins if two share it. The pointer leads into the vector, so it must
// not be kept across a change of its size.
CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) {
  for (Currency& c : currencies) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

const CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) const {
  return const_cast<CurrenciesHandler*>(this)->Find(type);
}

void CurrenciesHandler::RaiseCurrencyChanged() {
  // By index: a subscriber may add another while the list runs.
  for (size_t i = 0; i < OnCurrencyChanged.size(); ++i) {
    // Runs a copy: a subscriber that adds another can make the vector reallocate, which would
    // destroy the stored function while it is running.
    auto call = OnCurrencyChanged[i];
    call();
  }
}

// The event goes out even when the type is unknown, and a subscriber that calls GetAmount from it
// still reads the old balance.
void CurrenciesHandler::UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart,
                                       bool playAnim) {
  RaiseCurrencyChanged();
  if (Currency* c = Find(type)) {
    c->Update(amount, playAnim, fromStart);
  } else {
    LogUnknown(type);
  }
}

int64_t CurrenciesHandler::GetAmount(CurrencyTypes type) const {
  const Currency* c = Find(type);
  return c ? c->amount() : 0;
}

// An unknown type counts as a balance of 0, so a price of 0 still passes.
bool CurrenciesHandler::CanBuy(int64_t amount, CurrencyTypes type) const {
  return GetAmount(type) >= amount;
}

void CurrenciesHandler::SetCurrencyMultiplier(CurrencyTypes type, float multiplier) {
  if (Currency* c = Find(type)) {
    c->multiplier = multiplier;
  } else {
    LogUnknown(type);
  }
}

void CurrenciesHandler::AddCurrencyOnChangedAction(CurrencyTypes type,
                                                   std::function<void()> action) {
  if (Currency* c = Find(type)) {
    c->OnChanged.push_back(std::move(action));
  } else {
    LogUnknown(type);
  }
}

Currency3D* CurrenciesHandler::Get3DCurrency(CurrencyTypes type) const {
  const Currency* c = Find(type);
  return c ? c->Get3DCurrency() : nullptr;
}

Currency3D* CurrenciesHandler::Drop3DCurrency(int64_t amount, CurrencyTypes type,
                                              glm::vec3 worldPos) {
  // Checked before any random draw, so a level without a template leaves the random sequence
  // untouched.
  Currency3D* pickup = Get3DCurrency(type);
  if (!pickup) return nullptr;
  // Drawn into named locals, in this order, so a seed gives the same drop everywhere.
  const int side = platform::Random::Range(kDropSideForceMin, kDropSideForceEnd);
  const glm::vec3 spin = platform::Random::InsideUnitSphere() * kDropTorque;
  platform::SceneObject& copy = pickup->object().scene().Instantiate(
      pickup->object(), worldPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Levels keep the template switched off; the copy is the live pickup.
  copy.SetActive(true);
  auto* dropped = copy.GetComponent<Currency3D>();
  if (dropped) {
    dropped->Set(type, amount, glm::vec3(static_cast<float>(side), kDropUpForce, 0.0f), spin);
  }
  return dropped;
}

platform::SpriteRef CurrenciesHandler::GetCurrencyIcon(CurrencyTypes type) const {
  const Currency* c = Find(type);
  return c ? c->Icon() : platform::SpriteRef{};
}

std::string CurrenciesHandler::GetCurrencyName(CurrencyTypes type) const {
  const Currency* c = Find(type);
  return c ? c->name : std::string();
}

glm::vec3 CurrenciesHandler::InterfaceToCanvas(glm::vec3 pos) const {
  if (!canvas) return glm::vec3(0.0f);
  if (canvasCam) return VectorExtensions::WorldToCanvasPoint(pos, *canvas, canvasCam.get());
  glm::vec3 local = canvas->transform().InverseTransformPoint(pos);
  // Depth is dropped so that the point lies in the canvas plane.
  return {local.x, local.y, 0.0f};
}

glm::vec3 CurrenciesHandler::WorldToCanvas(glm::vec3 pos) const {
  if (!canvas) return glm::vec3(0.0f);
  return VectorExtensions::WorldToCanvasPoint(pos, *canvas, cam.get());
}

void CurrenciesHandler::Spawn3DCurrency(int64_t amount, CurrencyTypes type, glm::vec3 worldPos,
                                        bool isFake) {
  if (amount < 1) return;
  Currency* c = Find(type);
  if (!c) {
    LogUnknown(type);
    return;
  }
  const size_t index = static_cast<size_t>(c - currencies.data());
  // At least 1 thanks to the check at the top, so the division below is defined.
  const int count = static_cast<int>(std::min<int64_t>(amount, kMaxPieces));
  const int64_t total = BurstTotal(*c, amount, isFake);
  // For example, amount 50 at multiplier 1.5 gives a total of 75 over 20 pieces: a share of 3 and
  // a remainder of 15, so the last piece carries 18.
  const int64_t share = total / count;
  const int64_t remainder = total - share * count;
  for (int i = 0; i < count; ++i) {
    Ref<Rigidbody> piece = currencies[index].Get3DObj();
    if (piece) {
      piece->object().SetActive(true);
      piece->transform().SetPosition(worldPos);
      // Pieces are switched off after use rather than destroyed, so one may still hold motion from
      // an earlier burst; it is cleared before the new force is added.
      piece->SetVelocity(glm::vec3(0.0f));
      piece->SetAngularVelocity(glm::vec3(0.0f));
      const glm::vec3 force = VectorExtensions::GetRandomBetween(min3DCurrencyExplosionForce,
                                                                 max3DCurrencyExplosionForce);
      piece->AddForce(force);
      const glm::vec3 torque = Random::InsideUnitSphere() * kPieceTorque;
      piece->AddTorque(torque);
    }
    const glm::vec3 target = InterfaceToCanvas(currencies[index].GetTargetPos());
    const int64_t carried = i == count - 1 ? share + remainder : share;
    // Without a piece template the coins still arrive, as icons from the burst point.
    StartFlight(index, target, carried, piece, piece ? glm::vec3(0.0f) : WorldToCanvas(worldPos));
  }
}

void CurrenciesHandler::Spawn2DCurrency(int64_t amount, CurrencyTypes type, glm::vec3 pos,
                                        bool isUI, bool isFake) {
  Currency* c = Find(type);
  if (!c) {
    LogUnknown(type);
    return;
  }
  const size_t index = static_cast<size_t>(c - currencies.data());
  // Small sums still make a visible burst. At multiplier 1, an amount of 3 sends five icons
  // carrying 3 / 5 = 0 and the extra one carries all 3; an amount of 47 sends twenty carrying 2
  // and the extra one carries 7.
  const int count = static_cast<int>(std::clamp<int64_t>(amount, kMinIcons, kMaxIcons));
  const int64_t total = BurstTotal(*c, amount, isFake);
  const int64_t share = total / count;
  const glm::vec3 start = isUI ? InterfaceToCanvas(pos) : WorldToCanvas(pos);
  const glm::vec3 target = InterfaceToCanvas(currencies[index].GetTargetPos());
  for (int i = 0; i < count; ++i) StartFlight(index, target, share, nullptr, start);
  StartFlight(index, target, total - count * share, nullptr, start);
}

void CurrenciesHandler::StartFlight(size_t currency, glm::vec3 target, int64_t share,
                                    Ref<Rigidbody> piece, glm::vec3 start) {
  const uint64_t id = nextFlightId_++;
  // Listed before the routine starts, so Land can find the entry however soon the routine gets
  // there.
  flights_.push_back({id, currency, share});
  StartRoutine(MoveCurrencyEnum(id, currency, target, share, piece, start));
}

int64_t CurrenciesHandler::BurstTotal(const Currency& c, int64_t amount, bool isFake) const {
  // The multiplier applies once to the whole burst: shares of 1 multiplied one by one would
  // stay 1 until the multiplier reaches 2.
  return isFake ? 0 : c.Scaled(amount);
}

// Raises the event before crediting, in the same order as UpdateCurrency. A share of 0 raises it
// too.
void CurrenciesHandler::Receive(int64_t share, size_t currency) {
  RaiseCurrencyChanged();
  currencies[currency].Credit(share, false, false);
}

// Searches by id because random waits make flights land out of order, and each erase shifts the
// positions of those behind it.
bool CurrenciesHandler::Land(uint64_t id) {
  auto it =
      std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
  if (it == flights_.end()) return false;
  flights_.erase(it);
  return true;
}

// One flight from start to credit. With a piece it waits out the tumble, then flies an icon from
// where the piece lies; without one, the icon first spreads out and pauses. All waits use real
// time, and a missing icon changes only what is seen, not the timing or the credit.
platform::Routine CurrenciesHandler::MoveCurrencyEnum(uint64_t id, size_t currency,
                                                      glm::vec3 target, int64_t share,
                                                      Ref<Rigidbody> piece, glm::vec3 start) {
  // Remembered now because the piece may be gone after the wait, and the flight must still skip
  // the spreading burst.
  const bool fromPiece = static_cast<bool>(piece);
  if (fromPiece) {
    // Between 0.25 + 0.85 = 1.1 and 0.75 + 0.85 = 1.6 seconds.
    const float tumble = Random::Range(kTumbleMinSeconds, kTumbleMaxSeconds) + kTumbleExtraSeconds;
    co_await platform::RealSeconds(tumble);
    if (piece) piece->object().SetActive(false);
  }

  Ref<platform::Image> icon = icons.GetAvailableObject();
  if (icon) {
    icon->SetSprite(currencies[currency].icon);
    icon->object().SetActive(true);
    platform::Transform* parent = floatingIcon ? floatingIcon->transform().parent() : nullptr;
    icon->transform().SetParent(parent, false);
    icon->transform().SetLocalScale(currencies[currency].iconScale);
    // A new interface element is laid out once; do it now so the placement below stands.
    if (icon->GetComponent<platform::RectTransform>()) platform::Canvas::ForceLayout();
    // For a flight with a piece, start is zero, so the icon sets out from the parent's origin if
    // the piece vanished during the tumble.
    glm::vec3 placed = start;
    if (fromPiece && piece) placed = WorldToCanvas(piece->transform().position());
    icon->transform().SetLocalPosition(placed);
  } else if (!warnedNoIcon_) {
    warnedNoIcon_ = true;
    platform::Log::Error("CurrenciesHandler: no floatingIcon to fly; coins are credited unseen.");
  }

  if (!fromPiece) {
    const glm::vec3 p0 = icon ? icon->transform().localPosition() : start;
    // The spread is centred on the parent's origin, not on the spawn point, so icons from any
    // start gather in the same disc.
    const glm::vec2 spread = Random::InsideUnitCircle() * kBurstRadius;
    const glm::vec3 b{spread.x, spread.y, 0.0f};
    float t = 0;
    do {
      t += platform::Time::UnscaledFrameSeconds() * kBurstSpeed;
      if (icon) icon->transform().SetLocalPosition(p0 + (b - p0) * outBack.Evaluate(t));
      co_await platform::NextFrame();
    } while (t < 1);
    co_await platform::RealSeconds(Random::Range(kPauseMinSeconds, kPauseMaxSeconds));
  }

  {
    // Read again because the spread has moved the icon since it was placed.
    const glm::vec3 p0 = icon ? icon->transform().localPosition() : start;
    float t = 0;
    do {
      t += platform::Time::UnscaledFrameSeconds() * kFlightSpeed;
      if (icon) icon->transform().SetLocalPosition(p0 + (target - p0) * inSine.Evaluate(t));
      co_await platform::NextFrame();
    } while (t < 1);
  }

  if (icon) icon->object().SetActive(false);
  // False means OnDestroy has already taken this flight over along with its share.
  if (Land(id)) Receive(share, currency);
}

// Covers the authored fields only; the icon pool is rebuilt in OnCreate, and the flight list
// belongs to the running level.
void CurrenciesHandler::Describe(platform::Fields& f) {
  Component::Describe(f);
  f.Field("currencies", currencies);
  f.Field("floatingIcon", floatingIcon);
  f.Field("cam", cam);
  f.Field("canvasCam", canvasCam);
  f.Field("canvas", canvas);
  f.Field("outBack", outBack);
  f.Field("inSine", inSine);
  f.Field("min3DCurrencyExplosionForce", min3DCurrencyExplosionForce);
  f.Field("max3DCurrencyExplosionForce", max3DCurrencyExplosionForce);
}
