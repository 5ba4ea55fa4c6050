// A currency's balance changes, its stored form and its piece pool.
#include "progression/currencies/currency.h"

#include <cmath>
#include <limits>

#include "helpers/number_extensions.h"
#include "progression/currencies/currency_3d.h"
#include "progression/stored_state/save_load_manager.h"
#include "progression/stored_state/stored_text.h"

glm::vec3 Currency::GetTargetPos() const {
  return iconTarget ? iconTarget->position() : glm::vec3(0.0f);
}

void Currency::Init() {
  Load();
  spawnedObjs =
      Velka::Helpers::Pool<platform::Rigidbody>(pieceTemplate.get(), true, kPieceBusySeconds);
}

platform::Rigidbody* Currency::Get3DObj() { return spawnedObjs.GetAvailableObject(); }

Currency3D* Currency::Get3DCurrency() const { return currency3DTemplate.get(); }

int64_t Currency::Scaled(int64_t amount) const {
  // Zero and spending skip the multiplier, so a price is taken in full: at multiplier 2, 50
  // becomes 100 but -50 stays -50.
  if (amount <= 0) return amount;
  // A float holds 24 significant bits, so large amounts can be rounded even at multiplier 1:
  // 16,777,217 becomes 16,777,216.
  const float gain = multiplier * static_cast<float>(amount);
  // A multiplier that is not a number, or a gain past 64 bits, must not reach the conversion.
  if (std::isnan(gain)) return 0;
  constexpr float kLimit = 9.2233715e18f;  // just below 2^63
  // Converting a float outside the 64-bit range is undefined in C++, so such gains, infinity
  // included, saturate here first.
  if (gain >= kLimit) return std::numeric_limits<int64_t>::max();
  if (gain <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(gain);
}

void Currency::Add(int64_t amount) {
  // The builtin writes the wrapped sum into amount_ even when it reports overflow, so the branch
  // must overwrite it. The sign of the amount tells which end was passed: 10 added to a balance 5
  // below the maximum stays at the maximum.
  if (__builtin_add_overflow(amount_, amount, &amount_)) {
    amount_ =
        amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
}

void Currency::Update(int64_t amount, bool playAnim, bool fromStart) {
  // Scaling happens here and not in Credit. Passing an already multiplied amount through Update
  // would scale it twice: 100 at 1.5 would end as 225 instead of 150.
  Credit(Scaled(amount), playAnim, fromStart);
}

void Currency::Credit(int64_t amount, bool playAnim, bool fromStart) {
  Add(amount);
  if (amountText) amountText->SetText(Velka::Helpers::NumberExtensions::ToUnitString(amount_));
  // By index: a subscriber may add another while the list runs.
  for (size_t i = 0; i < OnChanged.size(); ++i) {
    // The copy keeps the callable alive if a subscriber's push_back reallocates the list during
    // the call.
    auto call = OnChanged[i];
    call();
  }
  if (playAnim && anim) anim->SetTrigger("pop");
  if (!fromStart) Save();
}

void Currency::Bank(int64_t amount) {
  Add(amount);
  Save();
}

void Currency::Save() const { SaveLoadManager::SetCurrency(StoredText::EnumName(type), amount_); }

void Currency::Load() { amount_ = SaveLoadManager::GetCurrency(StoredText::EnumName(type)); }

// amount_ is not listed, because the balance comes from Load and not from authored data.
void Currency::Describe(platform::Fields& f) {
  f.Field("name", name);
  f.Field("iconScale", iconScale);
  f.Field("type", type);
  f.Field("multiplier", multiplier);
  f.Field("amountText", amountText);
  f.Field("anim", anim);
  f.Field("icon", icon);
  f.Field("pieceTemplate", pieceTemplate);
  f.Field("currency3DTemplate", currency3DTemplate);
  f.Field("iconTarget", iconTarget);
}
